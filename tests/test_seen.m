% What users see while a map runs and after it: the progress line (a bar
% rewritten in place on a terminal, plain lines through a pipe), OnResult
% called in the caller as each result comes, and the map's report drawn as
% a timeline.
addpath(getenv('VEXA_MEX_DIR'));
vexa_start();

% Progress, under a pseudo-terminal and through a pipe.
code = sprintf(['addpath(''%s'', ''%s''); vexa_start(); ' ...
                'r = vexa_cellfun(@(x) slow_square(x, 0.25), num2cell(1:24), ''Workers'', 4, ''ChunkSize'', 1, ''Verbose'', true); ' ...
                'printf(''same=%%d\\n'', isequal(r, (1:24).^2));'], [getenv('VEXA_TEST_DIR') '/lib'], getenv('VEXA_MEX_DIR'));
script = [tempname() '.m'];
fid = fopen(script, 'w'); fputs(fid, code); fclose(fid);
octave = sprintf('"%s" --norc --no-window-system --no-history -q "%s"', getenv('VEXA_OCTAVE'), script);
[~, tty] = system(sprintf('timeout 120 script -qc ''%s'' /dev/null', octave));
[~, piped] = system(sprintf('timeout 120 %s | cat', octave));
delete(script);
bars = regexp(tty, '\rvexa_cellfun \[[#-]{20}\] (\d+) of 24 items', 'tokens');
counts = cellfun(@(t) str2double(t{1}), bars);
check(numel(counts) >= 3 && all(diff(counts) >= 0) && any(counts > 0 & counts < 24), ...
      'on a terminal the bar is rewritten in place, its count growing item by item');
check(~isempty(regexp(tty, '\[[#-]{20}\] [1-9]\d* of 24 items, [\d.]+ items/s, about \d+ s left', 'once')) ...
      && isempty(regexp(tty, '\] 0 of 24 items,', 'once')), 'it shows the rate and the time left once a result came, not before');
check(~isempty(regexp(tty, '\rvexa_cellfun: 24 items in [\d.]+ s on 4 workers *\r?\n', 'once')) && ~isempty(strfind(tty, 'same=1')), ...
      'and ends with the closing line in its place');
check(isempty(strfind(piped, sprintf('\r'))) && ~isempty(regexp(piped, '^vexa_cellfun: 0 of 24 items, 4 workers$', 'lineanchors', 'once')) ...
      && ~isempty(regexp(piped, '^vexa_cellfun: 24 items in [\d.]+ s on 4 workers$', 'lineanchors', 'once')), ...
      'through a pipe: plain lines, no time left before the first result');

% OnResult: once per item, in the caller, with its outputs; an error in it is a warning.
global seen
seen = zeros(0, 3);
[a, b] = vexa_cellfun(@(x) deal(x, -x), num2cell(1:30), 'Workers', 3, 'OnResult', @(k, p, q) note_result(k, p, q));
check(isequal(sortrows(seen), [(1:30)' (1:30)' -(1:30)']) && isequal(a, 1:30) && isequal(b, -(1:30)), ...
      'OnResult runs once for each item with its outputs');
lastwarn('');
r = vexa_cellfun(@(x) x, num2cell(1:4), 'Workers', 2, 'OnResult', @(k, v) error('test:cb', 'callback %d', k));
[msg, id] = lastwarn();
check(isequal(r, 1:4) && strcmp(id, 'vexa:callbackFailed') && ~isempty(strfind(msg, 'callback')), ...
      'a failing callback becomes a warning and the map goes on');
lastwarn('');
r = vexa_cellfun(@(x) x * 2, num2cell(1:4), 'Workers', 2, 'OnResult', @(k, o) vexa_cellfun(@(y) y + 100, {k}));
msg = lastwarn();
check(isequal(r, 2:2:8) && ~isempty(strfind(msg, 'called while another map runs')) && isequal(vexa_cellfun(@(x) -x, {1, 2}), [-1 -2]), ...
      'a map started from OnResult is refused (a warning), the outer map ends, and the next map runs');
[~, id] = error_of(@() vexa_cellfun(@(x) x, {1}, 'OnResult', 3));
check(strcmp(id, 'vexa:badArgument'), 'an OnResult that is no function is refused');

% vexa_after_each: a callback for each future as it ends, inside waits and at the prompt.
global seen
seen = zeros(0, 3);
F = arrayfun(@(k) vexa_parfeval(@(x) deal(x, 2 * x), 2, k), 1:6);
vexa_after_each(F, @(p, q) note_result(0, p, q));
check(vexa_wait(F, 60) && isequal(sortrows(seen(:, 2:3)), [(1:6)' 2 * (1:6)']), 'vexa_after_each runs once for each future, with its outputs');
lastwarn('');
G = [vexa_parfeval(@() error('test:f', 'no'), 1), vexa_parfeval(@() 7, 1)];
vexa_after_each(G, @(y) error('test:cb', 'callback for %d', y));
vexa_wait(G, 60);
[msg, id] = lastwarn();
check(strcmp(id, 'vexa:callbackFailed') && ~isempty(strfind(msg, 'callback for 7')), ...
      'a failed future is passed over; a failing callback is a warning');
said = evalc('vexa_wait(arrayfun(@(k) vexa_parfeval(@(x) slow_square(x, 0.3), 1, k), 1:8), 60, ''Verbose'', true);');
check(~isempty(regexp(said, '^vexa_wait: 8 futures in [\d.]+ s on \d+ workers$', 'lineanchors', 'once')), 'vexa_wait shows its progress with Verbose');
said = evalc('r = vexa_spmd(@() vexa_rank(), 3, ''Verbose'', true);');
check(isequal(r, {1, 2, 3}) && ~isempty(regexp(said, '^vexa_spmd: 3 ranks in [\d.]+ s on 3 workers$', 'lineanchors', 'once')), ...
      'a block shows its progress with Verbose');
% At the prompt: a child reading its commands from a terminal, fed slowly.
commands = sprintf(['addpath(''%s'', ''%s''); vexa_start(); F = vexa_parfeval(@(x) slow_square(x, 1), 1, 3); ' ...
                    'vexa_after_each(F, @(y) disp([''callback got '' num2str(y)]));'], [getenv('VEXA_TEST_DIR') '/lib'], getenv('VEXA_MEX_DIR'));
feed = sprintf('(echo "%s"; sleep 8; echo "disp(''later'')"; sleep 1; echo "exit")', strrep(commands, '"', '\"'));
[~, out] = system(sprintf('%s | timeout 60 script -qc ''"%s" --norc --no-window-system --no-history -q'' /dev/null', feed, getenv('VEXA_OCTAVE')));
got = strfind(out, 'callback got 9'); later = strfind(out, 'disp(''later'')');   % the next command, as the terminal echoes it
check(~isempty(got) && ~isempty(later) && got(1) < later(1), 'a callback runs while Octave waits at its prompt, before the next command');

% vexa_pool_status: each worker with its host, pid, state and what it runs.
vexa_pool_close();
r = vexa_cellfun(@(x) x, num2cell(1:3), 'Workers', 3);
F = vexa_parfeval(@() pause(4), 0);
vexa_wait(F, 1);   % sent, and running a second
st = vexa_pool_status();
busy = st(strcmp({st.State}, 'busy'));
mine = all(arrayfun(@(e) any(vexa_pool_workers() == e.Tid), st));
pids_ok = all(arrayfun(@(e) exist(sprintf('/proc/%d', e.Pid), 'dir') == 7, st));
check(numel(st) >= 3 && mine && pids_ok && numel(busy) == 1 && strcmp(busy.What, sprintf('future %d', F.ID)) && busy.Elapsed > 0.5 && all(strcmp({st.Host}, vexa_hosts()(1).name)), ...
      'vexa_pool_status: the pool''s workers, their pids and hosts, the one running a future busy with it');
global statuses
statuses = {};
r = vexa_cellfun(@(x) slow_square(x, 0.3), num2cell(1:4), 'Workers', 2, 'ChunkSize', 1, ...
                 'OnResult', @(k, v) note_status(vexa_pool_status()));
whats = [statuses{:}];
check(any(~cellfun(@isempty, regexp({whats.What}, '^item [1-4]$', 'once'))), 'called while a map runs, it names the items its workers run');
vexa_wait(F, 30);

% The workers' own entry points refuse to run at a user's prompt, and the session goes on.
out = octave_child(['x = 5; for f = {''vexa_worker_boot'', ''vexa_cellfun_worker ()''}, try, eval(f{1}); catch e, ' ...
                    'printf(''%s|%s\n'', e.identifier, e.message); end, end; printf(''x=%d\n'', x);'], 60);
check_child(numel(strfind(out, 'vexa:internal|')) == 2 && ~isempty(strfind(out, 'not for')) && ~isempty(strfind(out, 'x=5')), ...
            'vexa_worker_boot and vexa_cellfun_worker called by hand raise vexa:internal; the workspace stays', out);

% Errors that say what to do, before any worker starts where they can.
cases = {
  'a classdef value as an item', @() vexa_cellfun(@(x) x, {inputParser()}, 'UniformOutput', false), ...
      'vexa:sendFailed', 'item 1 holds a value of class inputParser (a classdef object), which cannot be sent to a worker; convert it to a structure';
  'a classdef value as an output', @() vexa_cellfun(@(x) containers.Map(), {1}, 'UniformOutput', false), ...
      'vexa:sendFailed', 'it is a value of class containers.Map (a classdef object), which no message can hold; return a structure instead';
  'a subfunction', @() with_subfunction(), 'vexa:badFunction', 'helper is a subfunction of';
  'a host not in the virtual machine', @() vexa_cellfun(@(x) x, {1}, 'Hosts', {'nosuchhost'}), ...
      'vexa:noWorkers', 'host nosuchhost is not in the virtual machine (vexa_hosts () lists those in it): add it with vexa_start ({''nosuchhost''})';
};
for k = 1:rows(cases)
  [msg, id] = error_of(cases{k, 2});
  check(strcmp(id, cases{k, 3}) && ~isempty(strfind(msg, cases{k, 4})), ['a clear error for ' cases{k, 1}]);
end

% An attached data file is loaded by name on the workers without a warning at every item.
data = [tempname() '_data']; mkdir(data);
t = magic(4); save('-binary', fullfile(data, 'table.mat'), 't');
said = evalc('r = vexa_cellfun(@(k) sum(load(''table.mat'').t(:, k)), num2cell(1:4), ''AttachedFiles'', {fullfile(data, ''table.mat'')}, ''Workers'', 2);');
check(isequal(r, sum(magic(4))) && isempty(strfind(said, 'searching load path')), 'AttachedFiles: load (''table.mat'') on the workers, with no load-path warning per item');
confirm_recursive_rmdir(false, 'local'); rmdir(data, 's');

% The report of the last map, and its timeline as a PNG with no display.
r = vexa_cellfun(@(x) kill_own_worker(x, 3), num2cell(1:6), 'Workers', 2, 'ChunkSize', 1, ...
                 'Retries', 0, 'ErrorHandler', @(e, varargin) -1);
report = vexa_map_report();
check(isequal(size(report), [6 1]) && isequal([report.Index], 1:6) && isequal([report.Failed], (1:6) == 3) ...
      && all([report.Tries] >= 1) && all([report.Finish] >= [report.Start]) && all(~cellfun(@isempty, {report.Host})), ...
      'vexa_map_report: one element per item, the failed one marked, each with its worker, host and times');
png = [tempname() '.png'];
vexa_timeline(report, png);
fid = fopen(png); magic = fread(fid, 4, 'uint8')'; fclose(fid); delete(png);
check(isequal(magic, [137 80 78 71]), 'vexa_timeline writes the report as a PNG with no display');
done_testing();
