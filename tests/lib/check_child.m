function check_child(ok, label, out)
  % One case run in a child Octave: its outcome, and what the child printed
  % (the end of it) when it failed.
  if ~ok, printf('  the child printed:\n%s\n', out(max(1, end - 1500):end)); end
  check(ok, label);
end
