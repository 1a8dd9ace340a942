% Faults of the daemon and of peers: statuses, not crashes or hangs.
vexa(201, 3, 0);
octave = getenv('VEXA_OCTAVE');

% The daemon killed with SIGKILL in the middle of a map, with and without
% a Timeout: vexa:noDaemon within about a second, not a spin or a wait.
for timeout = {'', ', ''Timeout'', 60'; 'without a Timeout', 'with a Timeout'}
  [out, st] = octave_child(['vexa_start(); opts = {''Workers'', 2' timeout{1} '}; vexa_cellfun(@(x) x, {1, 2}, opts{:}); ' ...
    'pvmd = vm_processes(''pvmd''); system(sprintf(''(sleep 1; kill -KILL %d) >/dev/null 2>&1 &'', pvmd)); t = tic; ' ...
    'try, vexa_cellfun(@slow_square, {1, 2}, {20, 20}, opts{:}); printf(''mapped\n''); ' ...
    'catch e, printf(''lost [%s] %.1f\n'', e.identifier, toc(t)); end; pause(0.5); ' ...
    'delete(sprintf(''/tmp/pvmtmp%06d.0'', pvmd)); delete(sprintf(''/tmp/pvmd.%d.%s'', getuid(), getenv(''PVM_VMID''))); ' ...
    'delete(fullfile(getenv(''TEMP''), [''pvmedefconf.'' user_name()]));'], 60);
  lost = regexp(out, 'lost \[vexa:noDaemon\] ([\d.]+)', 'tokens', 'once');
  check_child(~isempty(lost) && str2double(lost{1}) < 3, ['a daemon killed during a map ' timeout{2} ': vexa:noDaemon at once'], out);
end

% The daemon is killed while this process waits in 801, then in 809.
for code = [801 809]
  check(vexa(105, '', 0) == 0, sprintf('a daemon is started (%d)', code));
  pvmd = vm_processes('pvmd');
  system(sprintf('(sleep 1; kill -9 %s) >/dev/null 2>&1 &', num2str(pvmd)));
  tic;
  if code == 801, s = vexa(801, -1, -1); else, s = vexa(809, -1, -1, 30, 0); end
  check(s < 0 && toc < 20, sprintf('%d returns a negative status when the daemon dies (%d)', code, s));
  check(vexa(107) == 0, '107 then answers 0');
  % A daemon killed this way leaves its socket and address files.
  files = [arrayfun(@(p) sprintf('/tmp/pvmtmp%06d.0', p), pvmd, 'UniformOutput', false), ...
           {sprintf('/tmp/pvmd.%d.%s', getuid(), getenv('PVM_VMID'))}];
  for f = files
    if exist(f{1}, 'file'), delete(f{1}); end
  end
end
check(vexa(105, '', 0) == 0 && vexa(400) > 0, 'after a new daemon is started here, 400 enrols again');

% A peer is killed in the middle of a stream: what it sent arrives intact, then its exit.
[n, w] = vexa(306, octave, worker_args('stream'), 0, '', 1);
vexa(501, 1, 77, 1, w);
got = 0; intact = true; seen_exit = false;
while true
  buf = vexa(809, -1, -1, 20, 0);
  if buf <= 0, break; end
  [~, ~, tag] = vexa(606, buf);
  if tag == 77, seen_exit = true; break; end
  [item, ~, s] = vexa(707);
  got += 1;
  intact = intact && s == 0 && item.seq == got && isequal(item.data, got * (1:100));
  if got == 200, vexa(500, w, 9); end
end
check(got >= 200 && intact, sprintf('every message before the kill arrived intact and in order (%d)', got));
check(seen_exit, 'then the task-exit notification');

% A halt while workers are busy: all end, this Octave survives, nothing is left.
[n, busy] = vexa(306, octave, worker_args('busy'), 0, '', 3);
for k = 1:3, vexa(809, -1, 6, 30, 0); end
check(n == 3, 'three busy workers');
check(vexa(104) == 0, '104 while they compute');
for k = 1:100
  if isempty([vm_processes('pvmd') vm_processes('octave-cli')]), break; end
  pause(0.1);
end
check(isempty([vm_processes('pvmd') vm_processes('octave-cli')]), 'no daemon and no task is left');
check(isempty(glob(fullfile(getenv('TEMP'), '*'))), 'no temporary file is left');
% A full temporary directory while a function handle is sent or received
% (a 64 kB tmpfs in a mount namespace of its own; root only).
if getuid() == 0
  vexa(105, '', 0);
  full = fullfile(getenv('TEMP'), 'full');
  mkdir(full);
  cmd = sprintf(['unshare --mount --propagation private /bin/sh -c ''mount -t tmpfs -o size=64k tmpfs "%s" && ' ...
                 'KXTMPDIR="%s" "%s" --norc --no-window-system -q "%s/full_tmp.m"'' 2>&1'], ...
                full, full, octave, getenv('VEXA_TEST_DIR'));
  [~, out] = system(cmd);
  check(~isempty(strfind(out, 'pack-full status=-100 line=1 left=0')), 'a full directory while sending: -100, the line, no file left');
  check(~isempty(strfind(out, 'unpack-full status=-100 line=1 left=0')), 'a full directory while receiving: -100, the line, no file left');
  check(~isempty(strfind(out, 'next status=0 ok=1')), 'the next transfer works again');
  rmdir(full);
  vexa(104); wait_until_gone();
end
% Run as root without PVM_ALLOW_ROOT the library ends the whole process when
% it enrols: the codes give its status instead, vexa_start says what to do,
% and Octave goes on.
if getuid() == 0
  [out, st] = octave_child(['unsetenv(''PVM_ALLOW_ROOT''); s1 = vexa(400); s2 = vexa(105, '''', 0); ' ...
                            '[~, ~, s3] = vexa(707); try, vexa_start(); catch e, printf(''raised %s: %s\n'', e.identifier, e.message); end; ' ...
                            's4 = vexa(2004, 1, 2, 3); [~, ~, s5] = vexa(2005, -1, -1, 0); ' ...
                            'try, vexa_send(1, 2, 3); catch e, printf(''send %s\n'', e.identifier); end; ' ...
                            'try, vexa_recv(-1, -1, 0); catch e, printf(''recv %s\n'', e.identifier); end; ' ...
                            'printf(''went on %d %d %d %d %d\n'', s1, s2, s3, s4, s5);'], 60);
  check(st == 0 && ~isempty(strfind(out, 'went on -14 -14 -14 2 2')) && ~isempty(strfind(out, 'raised vexa:root')) ...
        && ~isempty(regexp(out, 'send vexa:\w+', 'once')) && ~isempty(regexp(out, 'recv vexa:\w+', 'once')) ...
        && ~isempty(strfind(out, 'PVM_ALLOW_ROOT')) && isempty(strfind(out, 'being run as user')), ...
        'root without PVM_ALLOW_ROOT: statuses, an error that says what to do, and Octave goes on');
else
  printf('skip root without PVM_ALLOW_ROOT: this test runs as an ordinary user\n');
end
done_testing();
