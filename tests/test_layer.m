% The Octave layer against a real daemon and real workers: vexa_cellfun
% gives what cellfun gives, survives a killed worker and a hung item, and
% reuses its pool; the named functions; a help text for every function.
addpath(getenv('VEXA_MEX_DIR'));
vexa_start();
opts = {'Workers', 3};

% The same results as cellfun, case by case.
handler = @(s, varargin) -s.index;
cases = {
  'one input, uniform', @(x) x^2, {num2cell(1:20)}, {};
  'two inputs', @(a, b) a - b, {{1, 2; 3, 4}, {4, 3; 2, 1}}, {};
  'named function', @numel, {{[], 1:3, 'abcd', {1, 2}}}, {};
  'function name as text', 'isempty', {{[], 1, ''}}, {};
  'non-uniform', @(x) repmat(x, 1, x), {num2cell(1:5)}, {'UniformOutput', false};
  'logical and char outputs', @(x) x > 2, {num2cell(1:6)}, {};
  'struct outputs', @(x) struct('v', x), {num2cell(1:4)}, {'UniformOutput', false};
  'error handler', @(x) error('t:odd', 'odd %d', x), {num2cell(1:3)}, {'ErrorHandler', handler};
  'empty input', @(x) x, {cell(0, 3)}, {};
  'captured value', @(x) x + numel(opts), {num2cell(1:4)}, {};
  'many small items', @(x) x * 2, {num2cell(1:500)}, {};
  'many small items, as cells', @(x) x * 2, {num2cell(1:500)}, {'UniformOutput', false};
  'char outputs', @(x) char(32 + mod(x, 90)), {num2cell(1:300)}, {};
  'real and complex scalars', @(x) x + (x > 150) * 1i, {num2cell(1:300)}, {};
  'real and complex scalars, as cells', @(x) x + (x > 150) * 1i, {num2cell(1:300)}, {'UniformOutput', false};
  'classes that differ between items', @(x) merge(x > 150, int8(x), x), {num2cell(1:300)}, {};
  'sparse scalars', @(x) sparse(x), {num2cell(1:300)}, {};
  'arguments of two classes, many to a message', @(a, b) [class(a) class(b) sprintf('%d', a + b)], ...
    {num2cell(int8(1:300)), num2cell(true(1, 300))}, {'UniformOutput', false};
  'arguments whose class changes from item to item', @(a) class(a), {[num2cell(1:150), num2cell(int8(1:150))]}, {'UniformOutput', false};
  'complex and sparse arguments among real ones', @(a) [class(a) num2str(isreal(a)) num2str(issparse(a))], ...
    {[num2cell(1:100), {1i, sparse(2)}, num2cell(single(1:100))]}, {'UniformOutput', false};
};
for k = 1:rows(cases)
  [label, fun, inputs, extra] = cases{k, :};
  want = cellfun(fun, inputs{:}, extra{:});
  got = vexa_cellfun(fun, inputs{:}, extra{:}, opts{:});
  check(isequal(got, want) && isequal(class(got), class(want)) && isequal(size(got), size(want)), ['as cellfun: ' label]);
end
[m, s] = vexa_cellfun(@(x) deal(min(x), max(x)), {1:3, [5 -1]}, opts{:});
check(isequal(m, [1 -1]) && isequal(s, [3 5]), 'several outputs, as cellfun');
% Scalar outputs of every built-in class, one class an output, many to a
% message: the classes as cellfun gives them, also as cells.
classes = {'double', 'single', 'logical', 'char', 'int8', 'uint8', 'int16', 'uint16', 'int32', 'uint32', 'int64', 'uint64'};
f = @(x) deal(cast(x, 'single'), int8(-x), uint64(x) * 2^40, x > 100, char(65 + mod(x, 26)));
c = num2cell(1:300);
[w1, w2, w3, w4, w5] = cellfun(f, c);
[g1, g2, g3, g4, g5] = vexa_cellfun(f, c, opts{:});
[h1, h2] = vexa_cellfun(@(x) deal(x > 5, int16(x)), c, opts{:}, 'UniformOutput', false);
same = @(a, b) isequal(a, b) && strcmp(class(a), class(b));
check(same(g1, w1) && same(g2, w2) && same(g3, w3) && same(g4, w4) && same(g5, w5) ...
      && isequal(h1, num2cell([c{:}] > 5)) && all(cellfun('isclass', h1, 'logical')) && all(cellfun('isclass', h2, 'int16')), ...
      'scalar outputs of several classes, many to a message: as cellfun gives them, as arrays and as cells');
ok = true;
for k = 1:numel(classes)
  g = @(x) cast(mod(x, 100), classes{k});
  ok = ok && same(vexa_cellfun(g, c, opts{:}), cellfun(g, c));
end
check(ok, 'scalar outputs of each built-in class: as cellfun gives them');
% The first items' class decides, as in cellfun, though their results come last.
g = @(x, t) merge(x <= 10, slow_square(x, t), int8(x));
want = cellfun(g, num2cell(1:40), num2cell([0.5 * ones(1, 10), zeros(1, 30)]));
check(same(vexa_cellfun(g, num2cell(1:40), num2cell([0.5 * ones(1, 10), zeros(1, 30)]), opts{:}, 'ChunkSize', 10), want), ...
      'scalar outputs whose class changes from item to item: the first item''s class, as cellfun gives it');

% A map, a future, a block and a constant leave the caller's random numbers
% as they were, as cellfun does.
rand('state', 7); want = rand(1, 3);
rand('state', 7);
vexa_cellfun(@(x) x, {1, 2}, opts{:}); vexa_fetch(vexa_parfeval(@(x) x, 1, 3)); vexa_spmd(@() 1, 2);
vexa_constant(1);
check(isequal(rand(1, 3), want), 'the maps, futures, blocks and constants leave the caller''s random numbers alone');

% Errors reach the caller with their message and identifier; the rules of
% UniformOutput are cellfun's.
% A worker's error names the item and the host it ran on.
named = @(e, k, text) ~isempty(regexp(e.message, sprintf('^vexa_cellfun: item %d failed on host %s \\(worker t[0-9a-f]+\\): %s$', ...
                                                        k, regexptranslate('escape', vexa_hosts()(1).name), text), 'once'));
err = [];
try, vexa_cellfun(@(x) error('my:id', 'bad item %d', x), {1, 2, 3}, opts{:}); catch err, end
check(~isempty(err) && strcmp(err.identifier, 'my:id') && named(err, 1, 'bad item 1'), ...
      'an error in fun is raised here with its identifier, the message naming the item and host');
% The first item's error, as cellfun gives it, even when a later one fails first.
err = [];
try, vexa_cellfun(@fail_after, {1, 2, 3}, {1, 0, 0}, opts{:}, 'ChunkSize', 1); catch err, end
check(~isempty(err) && strcmp(err.identifier, 'my:id') && named(err, 1, 'bad item 1'), 'the first failing item''s error is raised, not the first to come back');
err = [];
try, vexa_cellfun(@(x) [x x], {1, 2}, opts{:}); catch err, end
check(~isempty(err) && strcmp(err.identifier, 'vexa:nonUniform'), 'a non-scalar output with UniformOutput true');
% An item's error keeps where it happened: the item's frames first (the
% function file's line, the anonymous function around it), then the
% caller's own, and none of the worker's or the layer's.
err = [];
try, vexa_cellfun(@(x) fail_after(x, 0), {1, 2}, opts{:}); catch err, end
layer = @(f) strncmp(f, getenv('VEXA_MEX_DIR'), numel(getenv('VEXA_MEX_DIR')));
check(~isempty(err) && numel(err.stack) >= 2 && strcmp(err.stack(1).name, 'fail_after') && err.stack(1).line == 4 ...
      && strcmp(err.stack(2).name, '@<anonymous>') && ~any(cellfun(layer, {err.stack.file})) ...
      && isempty(regexp([err.stack.name], 'vexa_', 'once')), ...
      sprintf('an item''s error shows its frames (%s), not the worker''s', strjoin(cellfun(@(n, l) sprintf('%s:%d', n, l), ...
        {err.stack.name}, {err.stack.line}, 'UniformOutput', false), ' ')));

% Called for effect (no output asked), a map does what cellfun and arrayfun
% do: a function with no outputs runs and what it prints shows; one that
% gives an output gives it as ans; items that give none beside ones that do
% are zeros of the first's class (uniform; in a row to the last that gave
% one, unless the first gave one) or [].
effect = {
  'anonymous, prints', @cellfun, @vexa_cellfun, @(x) disp(x), {{1, 2, 3}}, {};
  'function file with no outputs', @cellfun, @vexa_cellfun, @no_output, {{1, 2, 3}}, {};
  'function file with no outputs, as cells', @cellfun, @vexa_cellfun, @no_output, {{1, 2, 3}}, {'UniformOutput', false};
  'gives a value', @cellfun, @vexa_cellfun, @(x) 2 * x, {num2cell(1:40)}, {};
  'gives one for some items, the first not', @cellfun, @vexa_cellfun, @output_when, {{1, 2; 3, 1}}, {};
  'gives one for some items, the first too', @cellfun, @vexa_cellfun, @output_when, {{3, 1; 1, 1}}, {};
  'gives one for some items, as cells', @cellfun, @vexa_cellfun, @output_when, {{1, 2, 3, 1}}, {'UniformOutput', false};
  'error handler that prints', @cellfun, @vexa_cellfun, @(x) error('t:a', 'bad %d', x), {{1, 2}}, {'ErrorHandler', @(s, x) disp(s.index)};
  'error handler that gives a value', @cellfun, @vexa_cellfun, @(x) error('t:a', 'bad %d', x), {{1, 2}}, {'ErrorHandler', @(s, x) 7 * s.index};
  'arrayfun, prints', @arrayfun, @vexa_arrayfun, @(x) disp(x), {[4 5 6]}, {};
  'arrayfun, gives a value', @arrayfun, @vexa_arrayfun, @(x) x + 1, {[4 5 6]}, {};
};
for k = 1:rows(effect)
  [label, serial, mapped, fun, inputs, extra] = effect{k, :};
  clear ans;
  want_txt = evalc('serial(fun, inputs{:}, extra{:});');
  want_set = exist('ans', 'var') == 1;
  if want_set, want = ans; end
  clear ans;
  got_txt = evalc('mapped(fun, inputs{:}, extra{:}, opts{:});');
  got_set = exist('ans', 'var') == 1;
  lines = @(t) sort(strsplit(strtrim(t), "\n"));   % workers print in the order their results come
  check(got_set == want_set && (~want_set || same(ans, want)) && isequal(lines(got_txt), lines(want_txt)), ...
        ['called for effect, as ' func2str(serial) ': ' label]);
end
err = [];
try, r = vexa_cellfun(@no_output, {1, 2}, opts{:}); catch err, end
check(~isempty(err) && ~isempty(strfind(err.message, 'called with too many outputs')), ...
      'an output asked of a function with none: its error, as cellfun raises it');
bad_options = {'Workers', 0; 'Timeout', -1; 'Timeout', NaN; 'Timeout', 'x'; 'ChunkSize', 0; 'ChunkSize', Inf; ...
               'ChunkSize', [1 2]; 'ErrorHandler', 3; 'Hosts', 7; 'UniformOutput', 'yes'; 'UniformOutput', NaN; 'Verbose', [true false]};
for k = 1:rows(bad_options)
  err = [];
  try, vexa_cellfun(@(x) x, {1, 2}, bad_options{k, :}); catch err, end
  check(~isempty(err) && strcmp(err.identifier, 'vexa:badArgument'), sprintf('option %s refused with vexa:badArgument (%d)', bad_options{k, 1}, k));
end

% Option names: any case, a later one wins; an unknown name or one that is
% no text is refused, the message naming the options there are.
check(isequal(vexa_cellfun(@(x) x, {1, 2}, 'workers', 1, 'UNIFORMOUTPUT', false, 'UniformOutput', true), [1 2]), ...
      'option names in any case, the later of two values wins');
for bad = {{'NoSuchOption', 1}, {'Workers', 2, 3, 4}}
  err = [];
  try, vexa_cellfun(@(x) x, {1, 2}, bad{1}{:}); catch err, end
  check(~isempty(err) && strcmp(err.identifier, 'vexa:badArgument') && ~isempty(strfind(err.message, 'the options are Workers, UniformOutput')), ...
        sprintf('option list %s refused, the options named', disp(bad{1}{1})(1:end-1)));
end

% The pool stays up between calls.
before = sort(vexa_pool_workers());
vexa_cellfun(@(x) x, num2cell(1:10), opts{:});
after = sort(vexa_pool_workers());
check(numel(before) == 3 && isequal(before, after) && all(arrayfun(@(t) vexa(402, t) == 0, after)), 'a second call reuses the pool');

% A worker killed mid-map costs only its items: the results are complete.
pids = vexa_cellfun(@(x) getpid(), num2cell(1:30), opts{:}, 'ChunkSize', 1);
before = vexa_pool_workers();
victim = pids(1);
system(sprintf('(sleep 1; kill -KILL %d) >/dev/null 2>&1 &', victim));
r = vexa_cellfun(@slow_square, num2cell(1:120), num2cell(0.05 * ones(1, 120)), opts{:}, 'ChunkSize', 2);
check(isequal(r, (1:120).^2), 'a worker killed mid-map: every result is there and right');
check(~exist(sprintf('/proc/%d', victim), 'dir') && numel(setdiff(before, vexa_pool_workers())) == 1, ...
      'the dead worker left the pool');

% Items of quick work but many bytes are shared out by their bytes too: once
% the function's item time is known, six items of 2 MB still go to all three
% workers, not all in one message to the first.
big = repmat({rand(512)}, 1, 6);
for k = 1:2
  by = vexa_cellfun(@(a) vexa(400), big, opts{:});
end
check(numel(unique(by)) == 3, 'large items of quick work go to every worker');

% A hung item: its worker is killed and replaced, the item tried once more,
% then reported with vexa:timeout (here through the handler).
r = vexa_cellfun(@hang_on_three, num2cell(1:5), opts{:}, 'Timeout', 2, 'ErrorHandler', @(s, x) {s.identifier}, ...
                 'UniformOutput', false);
check(isequal(r([1 2 4 5]), {1, 2, 4, 5}) && isequal(r{3}, {'vexa:timeout'}), 'a hung item times out twice and is reported as vexa:timeout');
r = vexa_cellfun(@(x) x, num2cell(1:6), opts{:});
check(isequal(r, 1:6) && numel(vexa_pool_workers()) == 3, 'the next call has its three workers again');

% A value this host cannot save (a classdef object) fails as its item's
% error, whether it goes out or comes back; the other items are done.
as_id = {'ErrorHandler', @(s, varargin) s.identifier, 'UniformOutput', false};
r = vexa_cellfun(@(x) x, {1, containers.Map(), 3}, opts{:}, as_id{:});
check(isequal(r([1 3]), {1, 3}) && strcmp(r{2}, 'vexa:sendFailed'), 'an item that cannot be sent fails with vexa:sendFailed');
r = vexa_cellfun(@(x) merge(x == 2, containers.Map(), x), {1, 2, 3}, opts{:}, as_id{:}, 'ChunkSize', 3);
check(isequal(r([1 3]), {1, 3}) && strcmp(r{2}, 'vexa:sendFailed'), 'an output that cannot be sent back fails with vexa:sendFailed');

% An item that fails on this side (not sent, over its time twice, its
% workers dead twice) has the ErrorHandler's value in its place, as cellfun
% would, also with UniformOutput true among scalar results.
handled = @(id) @(s, varargin) -100 * s.index * strcmp(s.identifier, id);
caller_side = {
  'not sent', @(x) x, {{1, containers.Map(), 3}}, {}, 'vexa:sendFailed', [1 -200 3];
  'over its time twice', @hang_on_three, {num2cell(1:5)}, {'Timeout', 1}, 'vexa:timeout', [1 2 -300 4 5];
  'its workers dead twice', @kill_own_worker, {num2cell(1:4), num2cell(2 * ones(1, 4))}, {'ChunkSize', 1}, 'vexa:workerDied', [1 -200 3 4];
};
for k = 1:rows(caller_side)
  [label, fun, inputs, extra, id, want] = caller_side{k, :};
  got = vexa_cellfun(fun, inputs{:}, opts{:}, extra{:}, 'ErrorHandler', handled(id));
  check(isequal(got, want), sprintf('an item %s: the ErrorHandler''s value in its place (%s)', label, mat2str(got)));
end

% Verbose: no time left before the first result has given a rate; the
% closing line counts the items that failed, when some did.
said = evalc('vexa_cellfun(@slow_square, {1, 2}, {2.5, 2.5}, opts{:}, ''Verbose'', true);');
check(~isempty(regexp(said, '^vexa_cellfun: 0 of 2 items, 2 workers$', 'lineanchors', 'once')) && isempty(strfind(said, 's left')) ...
      && ~isempty(regexp(said, '^vexa_cellfun: 2 items in [\d.]+ s on 2 workers$', 'lineanchors', 'once')), ...
      'Verbose: before the first result no time left is shown; the closing line');
said = evalc('r = vexa_cellfun(@(x) [x x](1 + 2 * (x > 46)), num2cell(1:48), opts{:}, ''Verbose'', true, ''ErrorHandler'', @(s, x) -x);');
check(isequal(r, [1:46 -47 -48]) && ~isempty(regexp(said, '^vexa_cellfun: 48 items, 2 failed, in [\d.]+ s on 3 workers$', 'lineanchors', 'once')), ...
      'Verbose: the closing line counts the failed items');

% Results from a task that is no worker of this map: a late one of a worker
% replaced in this call, or of one an earlier call stopped, is let go and
% named so (with Verbose); one from any other task is dropped with a
% warning that says so. The map's own step, fed real messages.
cd(fullfile(getenv('VEXA_MEX_DIR'), 'private'));
P = vexa_protocol(); me = vexa(400);
state = struct('n', 2, 'nout', 1, 'joining', false, 'workers', 1, 'former', zeros(0, 1), 'opts', struct('Verbose', true), ...
               'call', 5, 'held', {{[]}}, 'timed', false, 'started', tic(), 'since', [0 0], 'rec', vexa_map_record('new', 2), ...
               'taken', {{}}, 'waiting', false(2, 1));
late = {'replaced', setfield(state, 'former', me), sprintf('a late result of t%x, a worker replaced in this call, was let go', me);
        'stopped', state, sprintf('a late result of t%x, a worker of an earlier call since stopped, was let go', me);
        'outsider', state, ''};
said = cell(rows(late), 1);
for k = 1:rows(late)
  if k == 2, vexa_map_former('add', me); end
  if k == 3, clear vexa_map_former; end
  lastwarn('');
  vexa(2000, me, P.RESULT, struct('call', 4, 'ids', 1, 'out', {{1}}, 'err', {{[]}}, 'txt', ''));
  said{k} = evalc('taken = vexa_map_take(late{k, 2});');
  check(isempty(taken.taken) && (k == 3 || ~isempty(strfind(said{k}, late{k, 3}))) ...
        && isempty(lastwarn()) == (k < 3) && (k < 3 || ~isempty(strfind(lastwarn(), sprintf('from t%x, which is no worker of this pool', me)))), ...
        ['a result from a task not of this map: ' late{k, 1} ', named so']);
end
cd(getenv('TEMP'));

% No folder for temporary files named at all (an ordinary login): function
% handles still travel.
saved = cellfun(@getenv, {'KXTMPDIR', 'TMPDIR', 'TEMP', 'TMP'}, 'UniformOutput', false);
cellfun(@unsetenv, {'KXTMPDIR', 'TMPDIR', 'TEMP', 'TMP'});
vexa_send(vexa(400), 6, @sin);
check(isequal(func2str(vexa_recv(-1, 6, 10)), func2str(@sin)), 'vexa_send and vexa_recv of a handle with no temporary folder named');
cellfun(@unsetenv, {'TEMP'});
r = vexa_cellfun(@(x) x + numel(opts), {1, 2}, opts{:});
check(isequal(r, [3 4]) && ~isempty(getenv('TEMP')), 'vexa_cellfun with no temporary folder named');
cellfun(@(n, v) setenv(n, v), {'TMPDIR', 'TEMP', 'TMP'}, saved(2:4));

% A worker of this host that ended between calls is known gone; its exit
% notification travels in the pool's context, so no receive of the
% caller's takes it.
workers = vexa_pool_workers();
vexa(304, workers(1));
check(vexa(809, -1, 7190, 2, 0) == 0, 'a receive of the caller''s does not take the pool''s exit notification');
r = vexa_cellfun(@(x) 2 * x, num2cell(1:6), opts{:});
check(isequal(r, 2 * (1:6)) && ~any(vexa_pool_workers() == workers(1)), ...
      'the next call does without that worker');

% After three calls and a killed worker, and after the pool is closed, no
% message of the pool comes to the caller's receives.
for k = 1:3, vexa_cellfun(@(x) x, {1, 2, 3}, opts{:}); end
workers = vexa_pool_workers();
vexa(304, workers(1));
check(vexa(809, -1, -1, 1, 0) == 0, 'a killed worker: nothing for the caller''s receives');
vexa_pool_close();
pause(0.5);
left = vexa(808, -1, -1);
if left > 0, [~, ~, tag] = vexa(606, left); printf('  left: tag %d\n', tag); end
check(left == 0, 'a closed pool leaves no message behind');

% Seeds: the same numbers for any number of workers, chunk size and retry;
% another seed, other numbers.
draw = @(x) [rand(1, 2), randn(), randi(1000)];
base = vexa_cellfun(draw, num2cell(1:12), 'Seed', 42, 'Workers', 1, 'UniformOutput', false);
same = cellfun(@(w, c) isequal(vexa_cellfun(draw, num2cell(1:12), 'Seed', 42, 'Workers', w, 'ChunkSize', c, ...
                                            'UniformOutput', false), base), {2, 4, 3}, {1, 5, 12});
other = vexa_cellfun(draw, num2cell(1:12), 'Seed', 43, 'Workers', 2, 'UniformOutput', false);
check(all(same) && ~isequal(other, base) && ~isequal(base{1}, base{2}), 'a seed gives the same numbers on 1, 2, 3 and 4 workers, other chunks; another seed others');
marker = [tempname() '.marker'];
plain = vexa_cellfun(@kill_once, num2cell(1:4), repmat({[marker '.none']}, 1, 4), 'Seed', 7, 'Workers', 2, 'UniformOutput', false);
fclose(fopen([marker '.none'], 'w'));  % the plain run had no retry
retried = vexa_cellfun(@kill_once, num2cell(1:4), repmat({marker}, 1, 4), 'Seed', 7, 'Workers', 2, 'ChunkSize', 1, 'UniformOutput', false);
check(exist(marker, 'file') && isequal(plain, retried), 'an item retried after its worker died draws the same numbers');
delete(marker); delete([marker '.none']);

% vexa_arrayfun gives what arrayfun gives.
s3 = struct('a', {1, 2, 3});
cases = {
  'two matrices', @(x, y) x * y, {[1 2; 3 4], [5 6; 7 8]}, {};
  'a structure array', @(e) e.a + 1, {s3}, {};
  'a char array', @(c) double(c) - 96, {'abc'}, {};
  'int8 and logical', @(a, b) a + int8(b), {int8([1 2 3]), [true false true]}, {};
  'non-uniform', @(x) 1:x, {1:3}, {'UniformOutput', false};
  'error handler', @(x) error('t:a', 'bad %d', x), {[4 5]}, {'ErrorHandler', @(e, x) e.index};
};
for k = 1:rows(cases)
  [label, fun, inputs, extra] = cases{k, :};
  want = arrayfun(fun, inputs{:}, extra{:});
  got = vexa_arrayfun(fun, inputs{:}, extra{:}, opts{:});
  check(isequal(got, want) && strcmp(class(got), class(want)), ['as arrayfun: ' label]);
end
[mn, mx] = vexa_arrayfun(@(x) deal(-x, x), [1 2 3], opts{:});
check(isequal(mn, -[1 2 3]) && isequal(mx, [1 2 3]), 'vexa_arrayfun with two outputs');

% Named functions.
me = vexa(400);
vexa_send(me, 5, {1, 'two'});
[v, src, tag] = vexa_recv(-1, 5, 10);
check(isequal(v, {1, 'two'}) && src == me && tag == 5, 'vexa_send and vexa_recv carry any value');
C = vexa_constant(magic(3));
vexa_send(me, 5, {1, struct('c', C)});
v = vexa_recv(-1, 5, 10);
check(isequal(v{2}.c.Value, magic(3)) && ~isfield(v{2}.c, 'VexaGuard') && isfield(C, 'VexaGuard'), ...
      'vexa_send of a constant (nested here): its value and id arrive, its guard stays with the sender');
err = [];
try, vexa_recv(-1, 77, 0.2); catch err, end
check(~isempty(err) && strcmp(err.identifier, 'vexa:timeout'), 'vexa_recv with nothing to receive: vexa:timeout');
check(~vexa_probe(-1, 77), 'vexa_probe answers false with nothing there');
% What the gateway would read as something else (text as character codes,
% an empty list as 0) is refused before anything is sent or waited for.
bad_calls = {
  'vexa_recv, a timeout as text', @() vexa_recv(-1, 5, 'x');
  'vexa_recv, a task id as text', @() vexa_recv('abc', 5, 0.1);
  'vexa_recv, an empty tag', @() vexa_recv(-1, [], 0.1);
  'vexa_send, an empty task id', @() vexa_send([], 5, 1);
  'vexa_send, a task id as text', @() vexa_send('x', 5, 1);
  'vexa_probe, a task id as text', @() vexa_probe('a', 5);
  'vexa_mcast, a tag of 2.5', @() vexa_mcast(me, 2.5, 1);
  'vexa_notify, HostAdd with a list', @() vexa_notify('HostAdd', 5, [1 2]);
  'vexa_send without a value', @() vexa_send(me, 5);
  'vexa_send without anything', @() vexa_send();
  'vexa_send, an unknown option', @() vexa_send(me, 5, 1, 'Encodings', 'raw');
  'vexa_send, an option without its value', @() vexa_send(me, 5, 1, 'Encoding');
  'vexa_send, an option left empty', @() vexa_send(me, 5, 1, [], 'raw');
  'vexa_recv, a negative timeout', @() vexa_recv(-1, 5, -1);
  'vexa_mcast without a value', @() vexa_mcast(me, 5);
  'vexa_mcast, an unknown option', @() vexa_mcast(me, 5, 1, 'Relays', true);
  'vexa_mcast, Relay as text', @() vexa_mcast(me, 5, 1, 'Relay', 'yes');
  'vexa_mcast, Relay NaN', @() vexa_mcast(me, 5, 1, 'Relay', NaN);
  'vexa_mcast, an option without its value', @() vexa_mcast(me, 5, 1, 'Relay');
  'vexa_notify without task ids', @() vexa_notify('TaskExit', 5);
  'vexa_mbox_put without a value', @() vexa_mbox_put('box');
  'vexa_mbox_get, a name that is no text', @() vexa_mbox_get(5);
  'vexa_mbox_delete without a name', @() vexa_mbox_delete();
  'vexa_option without a name', @() vexa_option();
  'vexa_strerror of a list', @() vexa_strerror([1 2]);
};
for k = 1:rows(bad_calls)
  err = [];
  try, bad_calls{k, 2}(); catch err, end
  check(~isempty(err) && strcmp(err.identifier, 'vexa:badArgument'), [bad_calls{k, 1} ': vexa:badArgument']);
end
check(~vexa_probe(-1, -1), 'nothing was sent by the refused calls');
err = [];
try, vexa_send(me, 5, 1, 'Encoding', 'zip'); catch err, end
check(~isempty(err) && strcmp(err.identifier, 'vexa:badName'), 'vexa_send, an unknown encoding: vexa:badName');
too_many = {@() vexa_send(me, 5, 1, 'Encoding', 'raw', 2), @() vexa_recv(-1, 5, 1, 2)};
for k = 1:numel(too_many)
  err = [];
  try, too_many{k}(); catch err, end
  check(~isempty(err) && strcmp(err.identifier, 'Octave:invalid-fun-call') && ~isempty(strfind(err.message, 'too many inputs')), ...
        sprintf('%s with too many inputs: Octave''s error', {'vexa_send', 'vexa_recv'}{k}));
end
check(~vexa_probe(-1, -1), 'nothing was sent by the calls with too many inputs');
vexa_send(me, 5, 'raw text', 'Encoding', 'raw');
[v, src, tag] = vexa_recv(me, 5, []);
check(strcmp(v, 'raw text') && src == me && tag == 5, 'vexa_send with an encoding; vexa_recv with an empty timeout waits as by default');
h = vexa_hosts();
check(numel(h) == 1 && strcmp(h.arch, 'LINUX64') && h.tid > 0, 'vexa_hosts: one struct per host');
[hosts, marker] = unsafe_hosts();
for k = 1:numel(hosts)
  [msg, id] = error_of(@() vexa_start({'localhost', hosts{k}}));
  refused(k) = strcmp(id, 'vexa:badArgument') && ~isempty(strfind(msg, ['vexa_start: host "' undo_string_escapes(hosts{k}) '"']));
end
check(all(refused) && ~exist(marker, 'file') && isequal(vexa_hosts(), h), ...
      sprintf('vexa_start refuses the %d hosts a shell would run, naming each; the machine is as it was', numel(hosts)));
t = vexa_tasks();
check(any([t.tid] == me) && isfield(t, 'parent'), 'vexa_tasks: one struct per task');
vexa_mbox_put('layer_entry', struct('a', 1), {'OverWritable'});
check(isequal(vexa_mbox_get('layer_entry'), struct('a', 1)) && any(strcmp({vexa_mbox_list('layer_*').name}, 'layer_entry')), ...
      'the mailbox by name');
vexa_mbox_delete('layer_entry');
err = [];
try, vexa_mbox_get('layer_entry'); catch err, end
check(~isempty(err) && strcmp(err.identifier, 'vexa:notFound'), 'a missing mailbox entry: vexa:notFound');
[name, text] = vexa_strerror(-31);
check(strcmp(name, 'PvmNoTask') && strcmp(text, 'No such task'), 'vexa_strerror');
old = vexa_option('Route', 'RouteDirect');
check(vexa_option('Route') == 3, 'vexa_option by name');
vexa_option('Route', old);
err = [];
try, vexa_spawn(1, 'vexa_no_such_function_here'); catch err, end
check(~isempty(err) && strcmp(err.identifier, 'vexa:spawnFailed') && ~isempty(strfind(err.message, 'vexa_no_such_function_here')), ...
      'vexa_spawn of a target that fails at once: vexa:spawnFailed with the worker''s own error');
% Targets a worker finds in other ways than as a file of its name: a
% package's function, and a script named by its path.
dir_targets = tempname(); mkdir(fullfile(dir_targets, '+vxpk'));
fid = fopen(fullfile(dir_targets, '+vxpk', 'answer.m'), 'w');
fprintf(fid, 'function answer ()\n  vexa_send (vexa_parent (), 77, ''from a package'');\nend\n'); fclose(fid);
script = fullfile(dir_targets, 'answer_script.m');
fid = fopen(script, 'w'); fprintf(fid, 'vexa_send (vexa_parent (), 78, ''from a script'');\n'); fclose(fid);
addpath(dir_targets);
tid = vexa_spawn(1, 'vxpk.answer');
[v, src] = vexa_recv(tid, 77, 30);
check(strcmp(v, 'from a package') && src == tid, 'vexa_spawn of a package''s function');
tid = vexa_spawn(1, script);
[v, src] = vexa_recv(tid, 78, 30);
check(strcmp(v, 'from a script') && src == tid, 'vexa_spawn of a script by its path');
rmpath(dir_targets);
confirm_recursive_rmdir(false, 'local'); rmdir(dir_targets, 's');

% A help text, with an example, for every function of the layer and module.
names = [cellfun(@(f) f(1:end - 2), {dir(fullfile(getenv('VEXA_MEX_DIR'), '*.m')).name}, 'UniformOutput', false)];
names = setdiff(names, {'vexa_worker_boot'});
for k = 1:numel(names)
  [text, format] = get_help_text(names{k});
  documented(k) = strcmp(format, 'texinfo') && ~isempty(strfind(text, '@example'));
  if ~documented(k), printf('  no help text with an example: %s\n', names{k}); end
end
check(numel(names) >= 23 && all(documented), sprintf('a help text with an example for each of %d functions', numel(names)));
vexa_pool_close();
vexa_halt();
conf = fullfile(getenv('TEMP'), ['pvmedefconf.' user_name()]);   % written by vexa_start, when it started a daemon
if exist(conf, 'file'), delete(conf); end

% vexa_start where neither TEMP nor TMP names a folder for the host file:
% Octave's temporary folder is used.
work = getenv('TEMP');
unsetenv('TEMP'); unsetenv('TMP'); setenv('TMPDIR', work);
tid = vexa_start();
check(tid > 0 && strcmp(getenv('TEMP'), work), 'vexa_start with neither TEMP nor TMP set');
vexa_halt();
delete(fullfile(work, ['pvmedefconf.' user_name()]));
setenv('TMP', work);
done_testing();

