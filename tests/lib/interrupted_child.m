function out = interrupted_child(setup, wait, after)
  % Runs an octave-cli that reads its commands from standard input, as a
  % user's session does: `setup`, then `wait` (a call that blocks), then,
  % once SIGINT has reached it during the wait, `after`. Returns what it printed.
  dir = tempname();
  mkdir(dir);
  commands = fullfile(dir, 'commands');
  fid = fopen(commands, 'w');
  fprintf(fid, "crash_dumps_octave_core(false); addpath('%s', '%s'); %s\n%s\n%s\n", ...
          [getenv('VEXA_TEST_DIR') '/lib'], getenv('VEXA_MEX_DIR'), setup, wait, after);
  fclose(fid);
  script = sprintf([ ...
    'cd "%s" && mkfifo in && ' ...
    '{ "%s" --norc --no-window-system -q < in > out 2>&1 & pid=$!; ' ...
    'exec 3> in; sed -n 1,2p commands >&3; sleep 4; kill -INT $pid; sleep 0.5; sed -n 3p commands >&3; exec 3>&-; ' ...
    '( sleep 60; kill -KILL $pid ) >/dev/null 2>&1 & guard=$!; wait $pid; kill $guard 2>/dev/null; }; cat out'], ...
    dir, getenv('VEXA_OCTAVE'));
  [~, out] = system(['bash -c ''' strrep(script, '''', '''\''''') '''']);
  confirm_recursive_rmdir(false, 'local');
  rmdir(dir, 's');
end
