% Supervised spawn (306) of real Octave tasks.
octave = getenv('VEXA_OCTAVE');
vexa(400);
vexa(201, 3, 0);
tic;
[n, tids] = vexa(306, octave, worker_args('serve'), 0, '', 3);
t = toc;
check(n == 3 && isequal(size(tids), [3 1]) && all(tids > 0) && numel(unique(tids)) == 3, '306 starts three workers and confirms them');
check(t < 60, sprintf('306 returns once they have joined, not at the deadline (%.1f s)', t));
[~, ~, listed, ~, ~, flags] = vexa(405, 0);
check(all(ismember(tids, listed)), 'the three are in the task table');
check(all(ask_worker(tids(1), 'vexa(401)') == vexa(400)), 'a worker answers');
stop_workers(tids);

% Argument rows are cut at their first blank.
args = char(worker_args('serve'), 'alpha beta', ' lead');
[n, tid] = vexa(306, octave, args, 0, '', 1);
got = ask_worker(tid, 'argv()');
check(n == 1 && strcmp(got{end - 1}, 'alpha') && isempty(got{end}), 'a row gives its text up to the first blank');
stop_workers(tid);

% A spawn that fails: the line, -100, and the library's codes in slot 2.
out = evalc('[n, tids] = vexa(306, ''/no/such/program'', '''', 0, '''', 2);');
check(n == -100 && strcmp(out, 'pvme_spawn: pvm_spawn() failed'), '306 of a missing program prints the line and gives -100');
check(isequal(size(tids), [2 1]) && all(tids < 0), 'slot 2 holds the library''s error codes');
out = evalc('[n, tids] = vexa(306, octave, '''', 0, '''', 0);');
check(n == -100 && isequal(size(tids), [0 1]), '306 with ntask 0 gives -100 and a 0-by-1 column');
check(strcmp(error_of(@() vexa(306, char('a', 'b'), '', 0, '', 1)), 'vexa: vexae_spawn: task must be a single character string'), '306 with a two-row task');
check(strcmp(error_of(@() vexa(306, 7, '', 0, '', 1)), 'vexa: vexae_spawn: task must be a single character string'), '306 with a numeric task');
check(~isempty(strfind(error_of(@() vexa(306, octave, '', 0, '', -2)), 'argument 6 (ntask) must be 0 or more')), '306 with a negative ntask');

% Each started task counts once: a worker's child that joins must not stand
% in for its sibling that joins later (306 returned with the sibling at -25).
claim = tempname();
[n, tids] = vexa(306, octave, char(worker_args('parent'), claim), 0, '', 2);
check(n == 2 && all(tids > 0), 'a worker''s own child does not stand in for a sibling that joins later');
[~, ntask, listed, parents] = vexa(405, 0);
stop_workers([tids; listed(ismember(parents, tids))]);
rmdir(claim);

% Tasks that end before they join (a script that fails at once, a program
% that never enrols): 306 returns as soon as that is known, with the number
% that joined, not after 120 s.
bad = [tempname() '.m'];
fid = fopen(bad, 'w'); fprintf(fid, 'error(''the worker fails at once'');\n'); fclose(fid);
out = evalc(sprintf('[n, tids] = vexa(306, octave, char(''--norc'', ''-q'', ''%s''), 0, '''', 2);', bad));
delete(bad);
check(n == 0 && all(tids == -25) && ~isempty(strfind(out, '2 of 2 tasks ended before they joined')) && isempty(strfind(out, 'timeout')), ...
      'workers that fail at once: 306 gives 0 joined at once, -25 for each');
out = evalc('[n, tids] = vexa(306, ''/bin/true'', '''', 0, '''', 1);');
check(n == 0 && tids == -25 && isempty(strfind(out, 'timeout')), 'a program that ends without joining: 0, -25');
[n, tids] = vexa(306, octave, worker_args('serve'), 0, '', 1);
check(n == 1 && tids > 0, 'and a good worker still joins after that');
stop_workers(tids);

% 2003: each host's share started before any is waited for, a status per
% host as 306 gives it, the ids in host order; a host that cannot start its
% share fails alone.
here = vexa_hosts().name;
bad = [tempname() '.m'];
fid = fopen(bad, 'w'); fprintf(fid, 'error(''the worker fails at once'');\n'); fclose(fid);
cases = {
  'two shares on this host, and an empty one', char(here, here, here), [1 0 2], worker_args('serve'), [1 0 2], 3;
  'a host not in the virtual machine fails alone', char('vexa-no-such-host', here), [2 1], worker_args('serve'), [-100 1], 1;
  'tasks that end before they join', char(here), 2, char('--norc', '-q', bad), 0, 0;
};
for k = 1:rows(cases)
  [what, hosts, counts, args, want, live] = cases{k, :};
  out = evalc('[s, tids] = vexa(2003, octave, args, hosts, counts);');
  check(isequal(s, want) && isequal(size(tids), [sum(counts) 1]) && nnz(tids > 0) == live, ['2003: ' what]);
  if k == 1
    check(isequal(arrayfun(@(t) ask_worker(t, 'vexa(401)'), tids), repmat(vexa(400), 3, 1)), '2003: its tasks answer');
  elseif k == 2
    check(all(tids(1:2) < 0) && ~isempty(strfind(out, 'vexa-no-such-host')), '2003: the failed share holds error codes and the host is named');
  else
    check(~isempty(strfind(out, '2 of 2 tasks on')) && all(tids == -25), '2003: tasks that fail at once are -25, at once');
  end
  stop_workers(tids(tids > 0));
end
delete(bad);
bad_calls = {
  'hosts that are not text', @() vexa(2003, octave, '', 7, 1), 'character matrix';
  'a count missing', @() vexa(2003, octave, '', char(here, here), 1), 'one count for each host';
  'a negative count', @() vexa(2003, octave, '', here, -1), 'from 0 to 4096';
  'a two-row task', @() vexa(2003, char('a', 'b'), '', here, 1), 'a string of one row';
};
for k = 1:rows(bad_calls)
  check(~isempty(strfind(error_of(bad_calls{k, 2}), bad_calls{k, 3})), ['2003 refuses ' bad_calls{k, 1}]);
end
done_testing();
