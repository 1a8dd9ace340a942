function status = vexa_pool_end_starting (tids)
  ## Workers of this host that have not joined yet (TIDS), ended by their
  ## pids as this host's daemon lists them, with SIGKILL: a starting Octave
  ## takes SIGTERM (what the daemon's kill sends) by writing its workspace
  ## into its folder, the caller's, before its boot turns that off, and one
  ## that outlives the daemon retries its socket. The daemon then sees each
  ## end and reports it. STATUS: the task list's (negative: no daemon).
  status = 0;
  if (isempty (tids))
    return;
  endif
  SIGKILL = 9;
  [status, ~, ids, ~, ~, ~, ~, pids] = vexa (405, vexa (406, vexa (400)));
  if (status < 0)
    return;
  endif
  for pid = pids(vexa_in (ids, tids) & pids > 1)'
    kill (pid, SIGKILL);
  endfor
endfunction
