function out = interrupted_child(setup, wait, after, times, ready)
  % Runs an octave-cli that reads its commands from standard input, as a
  % user's session does: `setup`, then `wait` (a call that blocks), then,
  % once SIGINT has reached it during the wait, `after`. With TIMES (default
  % 1), the wait is interrupted that many times, each time given again
  % after it (0.8 s apart). The first SIGINT comes 4 s after `setup` and
  % `wait` are sent, or, with READY (a file name), half a second after that
  % file appears (60 s at most); the file is removed afterwards. Returns
  % what it printed.
  if nargin < 4 || isempty(times), times = 1; end
  signal_when = 'sleep 4;';
  if nargin > 4
    signal_when = sprintf('for _ in $(seq 600); do [ -e "%s" ] && break; sleep 0.1; done; sleep 0.5;', ready);
  end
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
    'exec 3> in; sed -n 1,2p commands >&3; %s ' ...
    'for i in $(seq 2 %d); do kill -INT $pid; sleep 0.5; sed -n 2p commands >&3; sleep 0.3; done; ' ...
    'kill -INT $pid; sleep 0.5; sed -n 3p commands >&3; exec 3>&-; ' ...
    '( sleep 60; kill -KILL $pid ) >/dev/null 2>&1 & guard=$!; wait $pid; kill $guard 2>/dev/null; }; cat out'], ...
    dir, getenv('VEXA_OCTAVE'), signal_when, times);
  [~, out] = system(['bash -c ''' strrep(script, '''', '''\''''') '''']);
  if nargin > 4 && exist(ready, 'file'), delete(ready); end
  confirm_recursive_rmdir(false, 'local');
  rmdir(dir, 's');
end
