% Daemon control from Octave: default host file, start, halt, membership, exit hooks.
tmp = getenv('TEMP');
deffile = fullfile(tmp, ['pvmedefconf.' user_name()]);
halt_text = sprintf(['pvmeAtExitpvmhalt(): this process is dying or losing its linkage to PVM.\n' ...
                     'It has started PVM, but not halted.\nPossibly PVM is still running.\n']);

% 106: the lines, each with a line end; an empty matrix truncates.
check(vexa(106, char('first line', 'second')) == 0, '106 returns 0');
check(strcmp(fileread(deffile), sprintf('first line\nsecond\n')), '106 writes each line with a line end');
check(vexa(106, '') == 0 && isempty(fileread(deffile)), '106 with an empty matrix leaves an empty file');
other = fullfile(tmp, 'other'); mkdir(other);
setenv('TMP', other);
vexa(106, 'x');
check(strcmp(fileread(deffile), sprintf('x\n')) && ~exist(fullfile(other, ['pvmedefconf.' user_name()]), 'file'), 'TEMP wins over TMP');
unsetenv('TEMP');
vexa(106, 'in tmp');
tmpfile = fullfile(other, ['pvmedefconf.' user_name()]);
check(strcmp(fileread(tmpfile), sprintf('in tmp\n')), 'TMP is used when TEMP is unset');
delete(tmpfile); rmdir(other);
unsetenv('TMP');
out = evalc('s = vexa(106, ''y'');');
check(s == -100 && strcmp(out, sprintf('pvme_default_config(): no TEMP or TMP set .\n')), '106 with neither set');
out = evalc('s = vexa(105, ''d'', 0);');
check(s == -100 && strcmp(out, sprintf('pvme_start_pvmd(): no TEMP or TMP set .\n')), '105 d with neither set');
setenv('TEMP', tmp); setenv('TMP', tmp);
setenv('TEMP', repmat('/x', 1, 140));
out = evalc('s = vexa(106, ''y'');');
check(s == -100 && strcmp(out, sprintf('pvme_default_config(): sprintf() failed.\n')), '106 refuses a path longer than 271 characters');
setenv('TEMP', tmp);
% A link at the default file's name is not followed.
delete(deffile);
target = fullfile(tmp, 'target');
fid = fopen(target, 'w'); fprintf(fid, 'keep\n'); fclose(fid);
symlink(target, deffile);
out = evalc('s = vexa(106, ''z'');');
check(s == -100 && strcmp(out, sprintf('pvme_default_config(): fopen() failed.\n')) && strcmp(fileread(target), sprintf('keep\n')), '106 refuses a symbolic link');
delete(deffile); delete(target);
check(strcmp(error_of(@() vexa(106, [1 2])), 'vexa: vexae_default_config(): strmat2str() failed.'), '106 with numbers');
check(strcmp(error_of(@() vexa(105, [1 2], 0)), 'vexa: vexae_start_pvmd(): strmat2str failed.'), '105 with numbers');

% 105 "d" after 106: the daemon reads the host file 106 wrote (the speed set there shows in 404).
vexa(106, sprintf('%s sp=4321', gethostname()));
check(vexa(105, 'd  ', 0) == 0, '105 with "d" padded with blanks starts the daemon');
[s, nhost, ~, ~, ~, ~, speed] = vexa(404);
check(s == 0 && nhost == 1 && speed(1) == 4321, 'the daemon used the default host file');
check(vexa(107) == 1, '107 answers 1 while it runs');
vexa(201, 3, 0);
check(vexa(105, '', 0) == -28, 'a second start gives PvmDupHost');
% Tasks of a daemon started from Octave are reaped when they end.
[n, w] = vexa(306, getenv('VEXA_OCTAVE'), worker_args('serve'), 0, '', 1);
stop_workers(w);
[~, ~, listed] = vexa(405, 0);
check(n == 1 && ~any(listed == w), 'a task of a daemon started here is gone once it has ended');
check(vexa(104) == 0, '104 halts and this Octave survives');
check(wait_until_gone() && vexa(107) == 0, '107 answers 0 after the halt');

% The other cases of 105.
hostfile = fullfile(tmp, 'hosts');
fid = fopen(hostfile, 'w'); fclose(fid);
check(vexa(105, hostfile, 1) == 0, '105 with a readable file');
delete(hostfile);
vexa(104); wait_until_gone();
out = evalc('s = vexa(105, char(''d'', ''/no/such/file''), 0);');
check(s == -100 && strcmp(out, sprintf('pvme_start_pvmd(): damon startup failed\n')) && vexa(107) == 0, '105 with d first and an unreadable last row does not start');
% Host lines that a shell would read as commands: 106 writes none of them,
% 105 starts no daemon from them.
[hosts, marker] = unsafe_hosts();
vexa(106, 'keep');
for k = 1:numel(hosts)
  shown = ['host "' undo_string_escapes(hosts{k}) '"'];
  [msg6, id6] = error_of(@() vexa(106, char('vxh1', hosts{k})));
  [msg5, id5] = error_of(@() vexa(105, char('vxh1', hosts{k}), 0));
  refused(k) = strcmp(id6, 'vexa:badArgument') && ~isempty(strfind(msg6, ['vexa(106): ' shown])) ...
               && strcmp(id5, 'vexa:badArgument') && ~isempty(strfind(msg5, ['vexa(105): ' shown]));
end
check(all(refused) && strcmp(fileread(deffile), sprintf('keep\n')), sprintf('106 and 105 refuse the %d host lines a shell would run, naming each', numel(hosts)));
check(vexa(107) == 0 && ~exist(marker, 'file') && isempty(glob(fullfile(tmp, 'pvmehosts*'))), '... and nothing started or ran');
check(vexa(105, char('* sp=1000', '&nosuchhost'), 0) == 0, '105 with two inline host lines');
check(isempty(glob(fullfile(tmp, 'pvmehosts*'))), 'the temporary host file is gone after the start');
vexa(104); wait_until_gone();
check(vexa(105, '', 0) == 0, '105 with an empty matrix');
vexa(104); wait_until_gone();
delete(deffile);
s = vexa(105, 'd', 0);
check(isnumeric(s) && s ~= -100, '105 d without a default host file returns the library result');
if s == 0, vexa(104); wait_until_gone(); end
check(~isempty(strfind(error_of(@() vexa(105, 'd')), 'reads 2 inputs')), '105 without the block flag is refused');

% Exit hooks, each in a child Octave that leaves its daemon running; this
% process halts each one without having started it.
out = octave_child('vexa(105, '''', 0);');
check(numel(strfind(out, halt_text)) == 1, 'exit without a halt prints the halt warning');
check(vexa(104) == 0 && wait_until_gone(), '104 halts a daemon this gateway did not start');
out = octave_child('vexa(1302); vexa(105, '''', 0);');
h = strfind(out, 'pvmeAtExitpvmhalt'); l = strfind(out, 'vexaAtExitWarning');
check(numel(h) == 1 && numel(l) == 1 && h < l, 'link then start: halt text first');
vexa(104); wait_until_gone();
out = octave_child('vexa(105, '''', 0); vexa(1302);');
h = strfind(out, 'pvmeAtExitpvmhalt'); l = strfind(out, 'vexaAtExitWarning');
check(numel(h) == 1 && numel(l) == 1 && l < h, 'start then link: warning first');
vexa(104); wait_until_gone();
out = octave_child(['vexa(1302); vexa(105, '''', 0); vexa(305); system(''echo halt | pvm > /dev/null 2>&1''); ' ...
                    'pause(1); s = vexa(105, '''', 0); printf(''status=%d\n'', s);']);
check(~isempty(strfind(out, 'atExitSubscribe(): Can''t subscribe exit function. Maximum number reached.')) && ...
      ~isempty(strfind(out, 'pvmestartpvmd(): atExitSubscribed() failed.')) && ~isempty(strfind(out, 'status=-100')), ...
      'a third subscription: the registry is full and the start gives -100');
vexa(104); wait_until_gone();
out = octave_child('vexa(105, '''', 0); vexa(104);');
check(isempty(strfind(out, 'pvmeAtExitpvmhalt')), 'no halt warning after a halt');
check(isempty(strfind(out, 'libpvm')) && isempty(strfind(out, 'contact')), ...
      'leaving Octave after a clean halt prints nothing of the library''s');

% Shared files at the default host file's name: a FIFO (the open blocked for
% ever), a link to /dev/zero (the start hung), a file of another user (its
% ep= would run the planter's programs): refused at once with a line.
system(sprintf('mkfifo "%s"', deffile));
out = evalc('s = vexa(106, ''x'');');
check(s == -100 && ~isempty(strfind(out, 'fopen() failed')), '106 refuses a FIFO without blocking');
out = evalc('s = vexa(105, ''d'', 0);');
check(s == -100 && ~isempty(strfind(out, 'not a regular file of this user')) && vexa(107) == 0, '105 d refuses a FIFO');
delete(deffile);
symlink('/dev/zero', deffile);
out = evalc('s = vexa(105, ''d'', 0);');
check(s == -100 && ~isempty(strfind(out, 'not a regular file of this user')) && vexa(107) == 0, '105 d refuses a link to /dev/zero');
delete(deffile);
if getuid() == 0
  fid = fopen(deffile, 'w'); fprintf(fid, '* ep=/tmp/planted\n'); fclose(fid);
  system(sprintf('chown nobody "%s"', deffile));
  out = evalc('s = vexa(105, ''d'', 0);');
  check(s == -100 && ~isempty(strfind(out, 'not a regular file of this user')) && vexa(107) == 0, ...
        '105 d refuses a default host file of another user');
  delete(deffile);
end
% One of this user's that others may write is not read; 106 makes it private.
fid = fopen(deffile, 'w'); fprintf(fid, '* ep=/tmp/planted\n'); fclose(fid);
system(sprintf('chmod 666 "%s"', deffile));
out = evalc('s = vexa(105, ''d'', 0);');
check(s == -100 && ~isempty(strfind(out, 'not a regular file of this user')) && vexa(107) == 0, ...
      '105 d refuses a default host file others may write');
check(vexa(106, '* sp=1') == 0 && bitand(stat(deffile).mode, 511) == 384, '106 leaves it mode 0600');
delete(deffile);
vexa(106, '* sp=2345');
check(vexa(105, 'd', 0) == 0, '105 d starts from a default host file of this user');
[~, ~, ~, ~, ~, ~, speed] = vexa(404);
check(speed(1) == 2345 && isempty(glob(fullfile(tmp, 'pvmehosts*'))), 'from a private copy of it, removed after the start');
delete(deffile);

% The daemon killed, with its files removed or kept: 105 and 104 act on what
% runs, not on the enrolment the library still remembers (105 crashed in the
% library, or gave -28 while 104 gave 0 with no daemon at all).
pvmd_file = sprintf('/tmp/pvmd.%d.%s', getuid(), getenv('PVM_VMID'));
for kept = [false true]
  saved = fileread(pvmd_file);
  daemon = vm_processes('pvmd');
  system(sprintf('kill -KILL %d', daemon));
  pause(0.3);
  socket = sprintf('/tmp/pvmtmp%06d.0', daemon);  % a killed daemon cannot remove it
  if kept
    fid = fopen(pvmd_file, 'w'); fprintf(fid, '%s', saved); fclose(fid);
  else
    unlink(pvmd_file);
    [~, ~] = unlink(socket);  % another program's sweep of stale files may have taken it
  end
  if kept
    % Told at once from the socket's pid, with none of the library's lines
    % (it retried that socket for 12 s a call): the first call after the
    % kill, the ones after it, and the membership question.
    t = tic;
    out = evalc('e = vexa(107); a = vexa(400); b = vexa(404); c = vexa(809, -1, -1, 1, 0); d = vexa(2000, 1, 5, 1); f = vexa(107);');
    check(isequal([a b c d], -14 * [1 1 1 1]) && e == 0 && f == 0 && toc(t) < 2 && isempty(out), ...
          sprintf('after the daemon died: PvmSysErr at once (%.1f s), 107 answers 0, nothing printed', toc(t)));
    out = evalc('s = vexa(104);');
    check(s < 0 && s ~= -100, '104 after the daemon died: the library''s error, not success');
  end
  s = vexa(105, '', 0);
  check(s == 0 && vexa(107) == 1, sprintf('105 after the daemon died (files %s) starts a new one', {'removed', 'kept'}{kept + 1}));
end
check(~exist(socket, 'file'), 'the dead daemon''s socket file is gone with its address file');
check(vexa(104) == 0 && wait_until_gone(), 'and 104 halts it');
% What the layer leaves running on purpose raises no alarm: `clear all` with
% its daemon up, a session started with Persist (its daemon stays; halted
% here after), a halt, and an exit that halts.
alarm = @(out) ~isempty(strfind(out, 'dying or losing its linkage'));
cases = {
  'clear all with the daemon up', 'vexa_start(); clear all; vexa_halt(); disp(''end'');', true;
  'a Persist session''s exit', 'vexa_start(''Persist'', true); disp(''end'');', false;
  'an exit that halts', 'vexa_start(); x = vexa_cellfun(@(x) x, {1, 2}); disp(''end'');', true;
};
for k = 1:rows(cases)
  out = octave_child(cases{k, 2}, 120);
  check(~alarm(out) && ~isempty(strfind(out, 'end')), ['no alarm: ' cases{k, 1}]);
  if cases{k, 3}
    check(wait_until_gone(), ['nothing runs after: ' cases{k, 1}]);
  else
    check(vexa(107) == 1 && vexa(104) == 0 && wait_until_gone(), ['the daemon stays: ' cases{k, 1}]);
  end
end
delete(deffile);   % the children's vexa_start wrote it
% vexa_start's errors: parpool's habits point to WorkersPerHost, and a host
% the new virtual machine could not add fails the call as on a running one.
for c = {{4}, {'Workers', 4}, {'NumWorkers', 2}}
  [msg, id] = error_of(@() vexa_start(c{1}{:}));
  check(strcmp(id, 'vexa:badArgument') && ~isempty(strfind(msg, '"WorkersPerHost"')), ...
        sprintf('vexa_start with %d arguments (a parpool habit) points to WorkersPerHost', numel(c{1})));
end
[msg, id] = error_of(@() vexa_start({'nosuchhost.invalid'}));
check(strcmp(id, 'vexa:addHost') && ~isempty(strfind(msg, 'could not add host nosuchhost.invalid')), ...
      'a host a new virtual machine could not add fails vexa_start, named');
[msg, id] = error_of(@() vexa_start({'nosuchhost2.invalid'}));
check(strcmp(id, 'vexa:addHost') && ~isempty(strfind(msg, 'could not add host nosuchhost2.invalid')), ...
      'and so does one a running machine could not add');
check(vexa_halt() && wait_until_gone(), 'the machine started without it halts');
delete(deffile);
% The library's own files at known names, each case in a child Octave (a
% library that connects to a planted daemon waits for its answer). An
% address file another user could have made or written names a socket that
% listens: it is refused, naming the file, before anything connects there.
listener = fullfile(tmp, 'listen.py'); sock = fullfile(tmp, 'posing.sock'); heard = fullfile(tmp, 'heard');
fid = fopen(listener, 'w');
fprintf(fid, ['import socket, sys\ns = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(4); s.settimeout(60)\n' ...
              'c, _ = s.accept(); open(sys.argv[2], "w").write("connected")\n']);
fclose(fid);
[~, pid] = system(sprintf('python3 "%s" "%s" "%s" >/dev/null 2>&1 & echo $!', listener, sock, heard));
pid = str2double(pid);
for t = 1:50, if exist(sock, 'file'), break; end, pause(0.1); end
posing = fullfile(tmp, 'posing');
cases = {'chmod 622', 'writable by others'; 'ln -s', 'a link'};
if getuid() == 0, cases(end + 1, :) = {'chown nobody', 'another user''s file'}; end
for k = 1:rows(cases)
  fid = fopen(pvmd_file, 'w'); fprintf(fid, '%s\n', sock); fclose(fid);
  if strcmp(cases{k, 1}, 'ln -s')
    movefile(pvmd_file, posing); symlink(posing, pvmd_file);
  else
    system(sprintf('%s "%s"', cases{k, 1}, pvmd_file));
  end
  [out, status] = octave_child(['for f = {@() vexa(400), @() vexa_start(), @() vexa_hosts()}, try, f{1}(); printf(''joined\n''); ' ...
                                'catch e, printf(''refused %s: %s\n'', e.identifier, e.message); end, end'], 60);
  said = sprintf('refused vexa:foreignDaemon: vexa: %s names the daemon to join but is %s', pvmd_file, cases{k, 2});
  check_child(status == 0 && numel(strfind(out, said)) == 3 && ~exist(heard, 'file'), ...
              sprintf('an address file %s: vexa(400), vexa_start and vexa_hosts refuse it, naming it; nothing connects', cases{k, 2}), out);
  unlink(pvmd_file);
  if exist(posing, 'file'), delete(posing); end
end
system(sprintf('kill %d', pid));
delete(listener); delete(sock);
% A file named after this process's pid (the library makes pvmtmp<pid>.0
% as it enrols, and gives up when one is there) was left by an ended
% process that had this pid: this user's goes, another user's is named.
stale = 'f = sprintf(''/tmp/pvmtmp%06d.0'', getpid()); fclose(fopen(f, ''w''));';
out = octave_child([stale 's = vexa(105, '''', 0); printf(''start=%d member=%d gone=%d\n'', s, vexa(400) > 0, ~exist(f, ''file'')); vexa(104);'], 60);
check_child(~isempty(strfind(out, 'start=0 member=1 gone=1')), 'a stale file of this user at this pid''s name: removed, the start works', out);
if getuid() == 0
  out = octave_child([stale 'system([''chown nobody '' f]); try, vexa(105, '''', 0); catch e, printf(''refused %s: %s\n'', e.identifier, e.message); end; ' ...
                      'printf(''daemon=%d\n'', exist(sprintf(''/tmp/pvmd.%d.%s'', getuid(), getenv(''PVM_VMID'')), ''file'')); delete(f);'], 60);
  check_child(~isempty(regexp(out, 'refused vexa:staleFile: vexa: /tmp/pvmtmp\d+\.0, another user''s [^\n]* is in the way')) ...
              && ~isempty(strfind(out, 'daemon=0')), 'another user''s file at this pid''s name: named, and no daemon left running', out);
end
done_testing();
