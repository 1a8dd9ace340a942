% The example end to end: a small run, a failing worker, a dying worker.
% It runs in a child Octave (it starts and halts its own daemon).
examples = fullfile(fileparts(getenv('VEXA_TEST_DIR')), 'examples');
run_example = @(args) octave_child(sprintf('addpath(''%s''); ok = vexa_example(%s); printf(''ok=%%d\\n'', ok);', examples, args));

out = run_example('2, 4e6');
check(~isempty(strfind(out, 'ok=1')), 'two workers on a small problem succeed');
check(~isempty(regexp(out, '2 workers: pi ~ 3\.1\d+ in [\d.]+ s; serial gives 3\.1\d+: identical', 'once')), 'the result matches the serial computation');
check(numel(strfind(out, 'result from t')) == 8, 'one progress line per result');
check(~isempty(strfind(out, 'mailbox entry "summary": pi ~')), 'a second program reads the summary from the mailbox');
check(~isempty(strfind(out, 'halted the virtual machine (104): status 0')), 'the daemon is halted');
check(wait_until_gone(), 'no daemon is left');

out = run_example('2, 4e6, ''fail_share'', 3');
check(~isempty(strfind(out, 'failed: share 3 was asked to fail')) && ~isempty(strfind(out, 'ok=0')), 'a failing worker reports its error to the master');
check(~isempty(strfind(out, 'halted the virtual machine (104): status 0')) && wait_until_gone(), 'the master still halts cleanly');

out = run_example('3, 6e6, ''kill_worker'', 1');
check(~isempty(strfind(out, 'killing worker')) && ~isempty(regexp(out, 'ended; share \d+ goes to another worker', 'once')), 'a dying worker is noticed and its share given away');
check(~isempty(strfind(out, 'identical')) && ~isempty(strfind(out, 'ok=1')), 'the result is still right');
check(wait_until_gone(), 'no daemon is left after recovery');
chart = fullfile(getenv('TEMP'), 'speedup.png');
out = run_example(sprintf('4, 4e6, ''sweep'', true, ''chart'', ''%s''', chart));
check(numel(regexp(out, '\d workers: pi ~ [\d.]+ in [\d.]+ s; serial gives [\d.]+: identical')) == 3, 'the sweep runs 1, 2 and 4 workers');
check(~isempty(strfind(out, ['chart written to ' chart])) && exist(chart, 'file') == 2, 'and draws its chart as a PNG');
if exist(chart, 'file'), delete(chart); end
% Without a path the chart goes where ./run main was started (VEXA_OUTPUT_DIR),
% not into the job's temporary folder, which is removed when the job ends.
out_dir = tempname(); mkdir(out_dir);
setenv('VEXA_OUTPUT_DIR', out_dir);
out = run_example('2, 1e6, ''sweep'', true');
unsetenv('VEXA_OUTPUT_DIR');
chart = fullfile(out_dir, 'vexa_speedup.png');
check(~isempty(strfind(out, ['chart written to ' chart])) && exist(chart, 'file') == 2, 'the chart goes to VEXA_OUTPUT_DIR by default');
confirm_recursive_rmdir(false, 'local'); rmdir(out_dir, 's');
delete(fullfile(getenv('TEMP'), ['pvmedefconf.' user_name()]));  % the example's default host file
done_testing();
