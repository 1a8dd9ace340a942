function note_status(st)
  % An OnResult callback's note of the pool's status, in the global STATUSES.
  global statuses
  statuses{end + 1} = st(:)';
end
