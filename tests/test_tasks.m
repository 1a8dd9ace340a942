% Task operations with real Octave tasks.
octave = getenv('VEXA_OCTAVE');
me = vexa(400);
vexa(201, 3, 0);  % no library error lines in the test output

% 300: two-row task matrix takes the first row, trailing blanks removed.
[n, tids] = vexa(300, char([octave '   '], 'no-such-program'), worker_args('serve'), 0, '', 1);
check(n == 1 && numel(tids) == 1 && tids(1) > 0, '300 spawns the task of the first row');
worker = tids(1);
for k = 1:200
  [~, ~, t, p, ~, f] = vexa(405, 0);
  if any(t == worker & bitand(f, 4)), break; end
  pause(0.05);
end
check(any(t == worker), '405 shows the spawned task');
check(p(t == worker) == me, '405 gives this task as its parent');
check(isequal(ask_worker(worker, 'vexa(401)'), me), 'the child sees this task as its parent (401)');
% 2007: a task on its parent's host ends with its parent (test_pool kills a
% caller mid-map); a process with no parent task is not watched.
check(vexa(2007) == 0, '2007 with no parent task: 0, nothing watched');
check(isequal(ask_worker(worker, '[vexa(2007) vexa(2007)]'), [1 1]), '2007 in a task on its parent''s host: 1, and 1 again');

% 2008/2009: an array another task of this host lends is read out of its
% memory as it is (class, dims, every element; a logical as 0 and 1), a
% large one in parts read side by side.
lent = {'reshape(1:24, 2, 3, 4)', 'single([1.5 -2 NaN])', 'int8([-128 127])', 'uint8(200:255)', 'int16(-7)', ...
        'uint16([1 2; 3 4])', 'int32(-5:5)', 'uint32(4e9)', 'int64([-2^62 7])', 'uint64(2^63)', 'true(2, 3)', 'zeros(0, 3)', ...
        'mod(1:(2^19 + 3), 251)', 'uint8(mod(1:(3 * 2^20 + 5), 256))'};  % the last two read in parts side by side
ask_worker(worker, ['numel(assignin(''base'', ''L'', {' strjoin(lent, ', ') '}))']);  % raises when done: no value
for k = 1:numel(lent)
  want = eval(lent{k});
  at = ask_worker(worker, sprintf('vexa(2008, L{%d})', k));
  [~, cls] = vexa(2008, want);
  [got, status] = vexa(2009, worker, at, cls, size(want));
  check(status == 0 && isequaln(got, want) && strcmp(class(got), class(want)) && (at != 0) == !isempty(want), ...
        sprintf('2009 reads %s lent by another task', lent{k}));
end
at = ask_worker(worker, 'vexa(2008, L{1})');
bad = {worker, at, 6, [2 3], 0, 'fewer elements than lent';
       12345, at, 6, [2 3], -31, 'no such task';
       worker, at, 4, [2 3], -2, 'char class'; worker, at, 1, [2 3], -2, 'cell class'; worker, at, 0, [2 3], -2, 'class 0';
       worker, at, 6, [-1 3], -2, 'negative dims'; worker, at, 6, [2.5 2], -2, 'fractional dims';
       worker, at, 6, 7, -2, 'one dim'; worker, at, 6, ones(1, 33), -2, '33 dims'; worker, at, 6, 'ab', -2, 'text dims';
       worker, double(at), 6, [2 3], -2, 'address not uint64'; worker, uint64(0), 6, [2 3], -2, 'address 0';
       worker, [at at], 6, [2 3], -2, 'two addresses'; worker, uint64(4096), 6, [2 3], -12, 'unmapped address';
       worker, at, 6, [1e6 1e6], -12, 'past the end of what is lent'; worker, at, 6, [2^40 2^40], -2, 'beyond any array'};
for k = 1:rows(bad)
  [got, status] = vexa(2009, bad{k, 1:4});
  check(status == bad{k, 5} && (status == 0 || isempty(got)), sprintf('2009 with %s: status %d', bad{k, 6}, status));
end
% 2011: many at once, side by side, from tickets as a lender makes them
% (several owners, a failure in the middle leaving the others whole); a
% ticket of another form fails alone, inputs out of form give nothing.
ticket = @(at, cls, dims) struct('at', at, 'cls', cls, 'dims', dims);
from_worker = cellfun(@(k) ticket(ask_worker(worker, sprintf('vexa(2008, L{%d})', k)), ...
                                  nthargout(2, @vexa, 2008, eval(lent{k})), size(eval(lent{k}))), ...
                      {1, 14, 13, 11}, 'UniformOutput', false);
self = ones(4096, 4096, 'uint8');
[at, cls] = vexa(2008, self);
[got, status] = vexa(2011, [worker worker me worker worker worker], ...
                     [from_worker(1:2) {ticket(at, cls, size(self)), ticket(uint64(4096), 6, [2 3])} from_worker(3:4)]);
check(isequal(status, [0 0 0 -12 0 0]) && iscell(got) && isequal(size(got), [1 6]) && isempty(got{4}) ...
      && isequaln(got([1 2 5 6]), cellfun(@eval, lent([1 14 13 11]), 'UniformOutput', false)) && isequal(got{3}, self), ...
      '2011 reads many arrays of two owners, an unmapped one alone failing');
[got, status] = vexa(2011, zeros(1, 0), {});
check(isequal(size(got), [1 0]) && isequal(size(status), [1 0]), '2011 of no arrays: none');
good = from_worker{1};
odd = {rmfield(good, 'dims'), 'no dims'; setfield(good, 'at', double(good.at)), 'a double address';
       setfield(good, 'cls', 'ab'), 'a text class'; setfield(good, 'cls', 2.5), 'a fractional class';
       repmat(good, 1, 2), 'two structures'; {good}, 'a cell'; setfield(good, 'dims', {2, 3}), 'dims in a cell'};
for k = 1:rows(odd)
  [got, status] = vexa(2011, [worker worker], {odd{k, 1}, good});
  check(isequal(status, [-2 0]) && isempty(got{1}) && isequal(got{2}, eval(lent{1})), ...
        sprintf('2011 with a ticket of %s: that one alone -2', odd{k, 2}));
end
[got, status] = vexa(2011, [worker 1.5], {good, good});
check(isequal(status, [0 -2]) && isequal(got{1}, eval(lent{1})), '2011 with a fractional tid: that array alone -2');
forms = {worker, good, 'tickets not in a cell'; [worker worker], {good}, 'two tids, one ticket'; 'a', {good}, 'a text tid'};
for k = 1:rows(forms)
  [got, status] = vexa(2011, forms{k, 1:2});
  check(isequal(got, cell(1, 0)) && status == -2, sprintf('2011 with %s: nothing, status -2', forms{k, 3}));
end
nothing = {1 + 2i, sparse(eye(3)), 'text', {1, 2}, struct('a', 1), 1:10, [], @sin, single(1i)};
% 2012: of a cell, the large lendable elements as 2011's tickets, which read
% them back; small ones, those 2008 lends not and other values give none.
mixed = {rand(300), 'text', int16(ones(600)), {rand(400)}, zeros(1, 10), true(700), rand(300) + 1i, zeros(0, 3)};
[tk, at_k] = vexa(2012, mixed, 2^18);
check(isequal(at_k, [1 3 6]) && iscell(tk) && isequal(size(tk), [1 3]), '2012 tickets the large lendable elements only');
[back, status] = vexa(2011, me * ones(1, 3), tk);
check(isequal(status, [0 0 0]) && isequal(back, mixed(at_k)) && strcmp(class(back{2}), 'int16') && islogical(back{3}), ...
      '2011 reads what 2012 ticketed');
[tk, at_k] = vexa(2012, mixed, 0);
check(isequal(at_k, [1 3 5 6]), '2012 with no least size: every non-empty lendable element');
for v = {rand(600), struct('a', {rand(600)}), {}}
  [tk, at_k] = vexa(2012, v{1}, 0);
  check(isempty(tk) && isempty(at_k), sprintf('2012 of a %s: nothing', class(v{1})));
end
ats = cellfun(@(v) vexa(2008, v), nothing);
check(all(ats == 0) && isa(ats, 'uint64'), '2008 lends no complex, sparse, char, cell, struct, range, empty or handle: address 0');

% 300 with ntask 3 and a program that does not exist: three rows whatever started.
[n, tids] = vexa(300, 'no-such-program-anywhere', '', 0, '', 3);
check(n <= 0 || all(tids < 0), '300 of a missing program starts nothing');
check(isequal(size(tids), [3 1]), '300 slot 2 has ntask rows');
% 300 with an empty argument matrix: octave-cli starts without arguments and ends at EOF.
[n, tids] = vexa(300, octave, '', 0, '', 1);
check(n == 1 && tids(1) > 0, '300 with an empty argument matrix');

% 301/302: the exported variable reaches a child; after 302 it does not.
setenv('VEXA_EXPORTED', 'carried');
check(vexa(301, 'VEXA_EXPORTED') == 0, '301 returns 0');
child = spawn_workers('serve', 1);
check(strcmp(ask_worker(child, 'getenv(''VEXA_EXPORTED'')'), 'carried'), 'an exported variable reaches the child');
check(vexa(302, 'VEXA_EXPORTED') == 0, '302 returns 0');
child2 = spawn_workers('serve', 1);
check(isempty(ask_worker(child2, 'getenv(''VEXA_EXPORTED'')')), 'after 302 the child does not get it');
stop_workers([child child2]);
for code = [301 302]
  name = {'vexa_export', 'vexa_unexport'}{code - 300};
  expect = sprintf('vexa: %s(): expected single string as input', name);
  check(strcmp(error_of(@() vexa(code, ['AB'; 'CD'])), expect), sprintf('%d with two rows', code));
  check(strcmp(error_of(@() vexa(code, 12)), expect), sprintf('%d with a number', code));
end

% 303 with 1: a child's output reaches this process's stdout (seen in a child Octave).
out = octave_child(['vexa(400); vexa(303, 1); w = spawn_workers(''serve'', 1); ' ...
                    'ask_worker(w, ''fprintf(stdout, "caught-%d\\n", 7) + fflush(stdout)''); stop_workers(w); ' ...
                    'for k = 1:20, vexa(808, -1, -1); pause(0.05); end']);
check(~isempty(strfind(out, 'caught-7')), '303 on: the child''s output is printed here');
% 303: off with no input and with 0, on with 1.
check(vexa(303) == 0 && vexa(303, 0) == 0 && vexa(303, 1) == 0 && vexa(303) == 0, '303 switches and returns the status');
% NaN and the infinities read as INT_MIN, so as on (a cast of NaN to an integer is undefined).
check(vexa(303, NaN) == 0 && vexa(303, Inf) == 0 && vexa(303, -Inf) == 0 && vexa(303, 0) == 0, '303 with NaN and infinities');

% 501 task exit notification, then 304 kill.
check(vexa(501, 1, 77, 1, worker) == 0, '501 PvmTaskExit on the worker');
check(vexa(304, worker) == 0, '304 kills the worker');
% Octave holds SIGTERM back while a MEX call waits in a receive: wake it up.
vexa(600, 0); vexa(800, worker, 1);
buf = vexa(809, -1, 77, 20, 0);
check(buf > 0, 'the task-exit notification arrives');
[s, who] = vexa(705, 1, 1);
check(s == 0 && who == worker, 'the notification names the task that ended');
check(vexa(402, worker) < 0, '402 on the killed task is negative');

% 501 reads the list in column-major order, truncated; a short list is refused.
w = spawn_workers('serve', 2);
check(vexa(501, 1, 78, 2, [w(1) + 0.9, w(2)]) == 0, '501 with two ids');
check(vexa(500, w(1), 9) == 0, '500 sends SIGKILL');
buf = vexa(809, -1, 78, 20, 0);
[s, who] = vexa(705, 1, 1);
check(buf > 0 && who == w(1), '500 ended the task and 501 (truncated id) told us');
check(~isempty(strfind(error_of(@() vexa(501, 1, 79, 3, w(2))), 'argument 4 (count)')), '501 with count beyond the list is refused');
check(~isempty(strfind(error_of(@() vexa(501, 1, 79, 1, {w(2)})), 'full numeric')), '501 with a cell list is refused');
check(vexa(501, 1, 80, 1, int32(w(2))) == 0, '501 with an int32 list works');
stop_workers(w(2));
check(vexa(809, -1, 80, 20, 0) > 0, 'the int32-listed task reported its exit');

% Negative ntask is refused before anything is allocated; a library failure is a status.
check(~isempty(strfind(error_of(@() vexa(300, octave, '', 0, '', -1)), 'argument 6 (ntask) must be 0 or more')), '300 with ntask -1');
check(vexa(305) == 0, '305 leaves');
done_testing();
