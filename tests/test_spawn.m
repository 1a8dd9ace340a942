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
check(~isempty(strfind(error_of(@() vexa(306, octave, '', 0, '', -2)), 'must not be negative')), '306 with a negative ntask');
done_testing();
