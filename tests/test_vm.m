% Virtual machine, context, option and information operations against a real daemon.
me = vexa(400);
check(me > 0, 'enrolled: 400 gives a task id');
check(vexa(400) == me, '400 is stable');
check(vexa(401) == -23, 'a task that was not spawned has no parent (PvmNoParent)');
check(vexa(402, me) == 0, '402 on own tid is PvmOk');
check(vexa(402, 999999) < 0, '402 on a bogus tid is negative');
check(vexa(406, me) == bitand(me, hex2dec('fffc0000')), '406 gives the host part of the tid');
% 'help' would read as code 104 and halt the machine: text codes run nothing.
err = error_of(@() vexa('help'));
check(~isempty(strfind(err, 'must be a number')) && vexa(402, me) == 0 && vexa(400) == me, ...
      'vexa(''help'') is refused and the virtual machine goes on');

% 404 with the one-host machine.
[s, nhost, narch, htid, names, archs, speed] = vexa(404);
check(s == 0 && nhost == 1 && narch == 1, '404 counts one host and one architecture');
check(size(htid, 1) == 1 && size(names, 1) == 1 && size(archs, 1) == 1 && numel(speed) == 1, '404 table slots have one row');
check(strcmp(deblank(archs(1, :)), 'LINUX64'), '404 gives the architecture name');
check(htid(1) == vexa(406, me), '404 host tid is the host part of ours');
[s, nhost] = vexa(404);
check(s == 0 && nhost == 1, '404 with fewer outputs asked');

% 405 with where 0 lists this task.
[s, ntask, tids, ptids, hosts, flags, aouts] = vexa(405, 0);
check(s == 0 && ntask >= 1 && any(tids == me), '405 lists this task');
check(size(aouts, 1) == ntask && numel(flags) == ntask, '405 columns have ntask rows');

% Contexts and options.
c0 = vexa(111);
c1 = vexa(110);
check(c1 > 0 && c1 ~= c0, '110 makes a new context');
check(vexa(112, c1) == c0, '112 returns the previous context');
check(vexa(111) == c1, '111 reads the current context');
check(vexa(112, c0) == c1, '112 back returns the one set before');
check(vexa(113, c1) == 0, '113 frees the context');
old = vexa(200, 3);  % PvmAutoErr
check(vexa(201, 3, 0) == old, '201 returns the previous value');
check(vexa(200, 3) == 0, '200 reads the new value');
vexa(201, 3, old);

% Information.
check(strcmp(vexa(410), '3.4.6') && size(vexa(410), 1) == 1, '410 is the library version as one row');
out = evalc('s = vexa(407, ''vexa test'');');
check(s == 0, '407 returns 0');
check(vexa(408, 'LINUX64') > 0, '408 gives a data-format code');
[n, fds] = vexa(409);
check(n >= 1 && numel(fds) == n && size(fds, 2) == 1, '409 gives the descriptor count and a column');

% Single-string checks.
check(strcmp(error_of(@() vexa(403, ['ab'; 'cd'])), 'vexa: vexa_mstat():single string input expected'), '403 with two rows');
check(strcmp(error_of(@() vexa(403, 5)), 'vexa: vexa_mstat():single string input expected'), '403 with a number');
check(strcmp(error_of(@() vexa(407, ['ab'; 'cd'])), 'vexa: vexa(407): argument 2 (text) must be a string of one row'), '407 with two rows');
check(vexa(403, 'no-such-host-here') < 0, '403 on an unknown host is negative, no error');

% 101 and 102: the names reach the library without trailing blanks.
vexa(201, 3, 0);
[s, results] = vexa(101, char('nohost-a  ', 'nohost-b', 'nohost-c '));
check(size(results, 1) == 3 && size(results, 2) == 1, '101 gives a column of three results');
check(all(results < 0), '101 per-host results are errors for unknown hosts');
[s, results] = vexa(101, '');
check(isequal(size(results), [0 1]), '101 with an empty matrix gives a 0-by-1 column');
[s, results] = vexa(102, char('nohost-a  ', 'nohost-b'));
check(size(results, 1) == 2 && all(results < 0), '102 gives two results');
check(strcmp(error_of(@() vexa(101, [1 2; 3 4])), 'vexa: vexa_addhosts(): strmat2str failed.'), '101 with numbers');
check(strcmp(error_of(@() vexa(102, [1 2])), 'vexa: vexa_delhosts(): strmat2str failed.'), '102 with numbers');
% A host that a shell would read as a command is refused by name before the
% daemon hands it to its remote shell, alone or beside a good one.
[hosts, marker] = unsafe_hosts();
for k = 1:numel(hosts)
  [msg, id] = error_of(@() vexa(101, char('nohost-a', hosts{k})));
  refused(k) = strcmp(id, 'vexa:badArgument') && ~isempty(strfind(msg, ['vexa(101): host "' undo_string_escapes(hosts{k}) '"']));
end
check(all(refused) && ~exist(marker, 'file') && vexa(400) == me, sprintf('101 refuses the %d hosts a shell would run, naming each', numel(hosts)));
vexa(201, 3, old);
check(vexa(305) == 0, '305 leaves the virtual machine');
done_testing();
