% The examples end to end, each in a child Octave (they start and halt their
% own daemon): the sweep on the named functions, then the raw-code example.
examples = fullfile(fileparts(getenv('VEXA_TEST_DIR')), 'examples');
run_example = @(fn, args) octave_child(sprintf('addpath(''%s''); ok = %s(%s); printf(''ok=%%d\\n'', ok);', examples, fn, args));

% The sweep: progress, the serial check, a failing set, a dying worker, the
% mailbox summary read by a second program, the halt.
out = run_example('vexa_example', '3, 12, ''fail_set'', 4, ''kill_set'', 2');
check(~isempty(strfind(out, 'ok=1')) && ~isempty(regexp(out, '3 workers: 12 sets in [\d.]+ s; serial gives the same peaks: identical', 'once')), ...
      'the sweep on 3 workers matches the serial run');
check(~isempty(regexp(out, 'vexa_cellfun: 12 items, 1 failed, in [\d.]+ s on 3 workers', 'once')), 'vexa_cellfun reports its progress, the failed set counted');
check(~isempty(strfind(out, 'set 4 failed: parameter set 4 was asked to fail')), 'a failing set is reported through the ErrorHandler');
check(~isempty(regexp(out, 'worker t[0-9a-f]+ ended; its \d+ unfinished items go to other workers', 'once')), 'a dying worker costs only its items');
check(~isempty(strfind(out, 'mailbox entry "summary": worst of 12 sets')), 'a second program reads the summary from the mailbox');
check(~isempty(strfind(out, 'halted the virtual machine')) && wait_until_gone(), 'the daemon is halted');

% The chart: where ./run main was started (VEXA_OUTPUT_DIR), not into the
% job's temporary folder, which is removed when the job ends; or a path given.
out_dir = tempname(); mkdir(out_dir);
setenv('VEXA_OUTPUT_DIR', out_dir);
out = run_example('vexa_example', '4, 8, ''sweep'', true');
unsetenv('VEXA_OUTPUT_DIR');
chart = fullfile(out_dir, 'vexa_speedup.png');
check(numel(regexp(out, '\d workers: 8 sets in [\d.]+ s; serial gives the same peaks: identical')) == 3, 'the sweep runs 1, 2 and 4 workers');
check(~isempty(strfind(out, ['chart written to ' chart])) && exist(chart, 'file') == 2, 'the chart goes to VEXA_OUTPUT_DIR by default');
confirm_recursive_rmdir(false, 'local'); rmdir(out_dir, 's');

% The raw-code example: a small run, a failing worker, a dying worker, a chart at a path given.
out = run_example('vexa_raw_example', '2, 4e6');
check(~isempty(strfind(out, 'ok=1')), 'two workers on a small problem succeed');
check(~isempty(regexp(out, '2 workers: pi ~ 3\.1\d+ in [\d.]+ s; serial gives 3\.1\d+: identical', 'once')), 'the result matches the serial computation');
check(numel(strfind(out, 'result from t')) == 8, 'one progress line per result');
check(~isempty(strfind(out, 'mailbox entry "summary": pi ~')), 'a second program reads the summary from the mailbox');
check(~isempty(strfind(out, 'halted the virtual machine (104): status 0')), 'the daemon is halted');
check(wait_until_gone(), 'no daemon is left');
out = run_example('vexa_raw_example', '2, 4e6, ''fail_share'', 3');
check(~isempty(strfind(out, 'failed: share 3 was asked to fail')) && ~isempty(strfind(out, 'ok=0')), 'a failing worker reports its error to the master');
check(~isempty(strfind(out, 'halted the virtual machine (104): status 0')) && wait_until_gone(), 'the master still halts cleanly');
out = run_example('vexa_raw_example', '3, 6e6, ''kill_worker'', 1');
check(~isempty(strfind(out, 'killing worker')) && ~isempty(regexp(out, 'ended; share \d+ goes to another worker', 'once')), 'a dying worker is noticed and its share given away');
check(~isempty(strfind(out, 'identical')) && ~isempty(strfind(out, 'ok=1')), 'the result is still right');
check(wait_until_gone(), 'no daemon is left after recovery');
chart = fullfile(getenv('TEMP'), 'speedup.png');
out = run_example('vexa_raw_example', sprintf('4, 4e6, ''sweep'', true, ''chart'', ''%s''', chart));
check(numel(regexp(out, '\d workers: pi ~ [\d.]+ in [\d.]+ s; serial gives [\d.]+: identical')) == 3, 'the raw sweep runs 1, 2 and 4 workers');
check(~isempty(strfind(out, ['chart written to ' chart])) && exist(chart, 'file') == 2, 'and draws its chart at the path given');
if exist(chart, 'file'), delete(chart); end
delete(fullfile(getenv('TEMP'), ['pvmedefconf.' user_name()]));  % the examples' default host file
done_testing();
