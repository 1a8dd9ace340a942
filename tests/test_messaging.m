% Send and receive between Octave tasks.
vexa(400);
vexa(201, 3, 0);
w = spawn_workers('serve', 6);

% 800 and 801: one worker echoes the message.
vexa(600, 0); vexa(700, [1 2 3], 3, 1);
check(vexa(800, w(1), 1) == 0, '800 sends');
buf = vexa(801, w(1), 1);
[s, col] = vexa(703, 3, 1);
check(buf > 0 && isequal(col, [1; 2; 3]), '801 receives the echo');
[~, bytes, tag, src] = vexa(606, buf);
check(tag == 1 && src == w(1), '606 names the tag and sender');
check(vexa(800, w(1), 1) == 0 && vexa(800, w(1), 1) == 0, 'the send buffer stays and is sent again');
buf = vexa(801, -1, -1);
check(buf > 0, '801 with -1 -1 accepts any message');
vexa(801, -1, -1);

% 806 to a 2-by-3 tid matrix reaches all six.
vexa(600, 0); vexa(702, int32(7), 1, 1);
check(vexa(806, reshape(w, 2, 3), 1) == 0, '806 multicasts');
from = echo_sources(6, 1, 20);
check(isequal(sort(from(:)), sort(w(:))), 'each of the six got it and echoed it');
check(vexa(806, [], 1) == 0, '806 with an empty list passes count 0');
check(vexa(806, int32(w(1)), 1) == 0 && vexa(809, w(1), 1, 20, 0) > 0, '806 with an int32 list');
check(~isempty(strfind(error_of(@() vexa(806, {w(1)}, 1)), 'full numeric')), '806 refuses a cell list');

% vexa_mcast of a large value: once to each task, none to the sender or
% twice to a task listed twice, in every encoding, over the default route
% (one multicast) and over direct routes (each task in turn); the caller's
% route and fragment size as they were.
x = reshape(1:2e4, 100, 200) / 7;      % 160 KB
route = vexa(200, 1); fragment = vexa(200, 10);
for way = {'default', 1; 'direct', 3}'
  vexa(201, 1, way{2});
  for encoding = {'default', 'raw', 'inplace'}
    what = [way{1} ' route, ' encoding{1}];
    vexa_mcast([w(1) w(2) vexa(400) w(2) w(3)], 1, x, 'Encoding', encoding{1});
    got = {}; from = [];
    for k = 1:3
      [v, ~, status, src] = vexa(2001, -1, 1, 20);
      got{k} = v; from(k) = src;
    end
    check(isequal(sort(from), sort(w(1:3)')) && all(cellfun(@(v) isequal(v, x), got)), ...
          ['a large vexa_mcast reaches each task once, whole: ' what]);
    check(vexa(809, -1, 1, 1, 0) == 0, ['and nothing more arrives, to the sender either: ' what]);
  end
  check(vexa(200, 10) == fragment, ['the fragment size is the caller''s again: ' way{1} ' route']);
end
vexa(201, 1, route);
% Over the default route it returns at once while the tasks are busy.
busy = w(4:5);
vexa(600, 0); vexa(706, 'system(''sleep 5'')', ''); vexa(806, busy, 3);
pause(0.5);
tic; vexa_mcast(busy, 1, x); t = toc;
check(t < 2.5, sprintf('a large vexa_mcast over the default route does not wait for busy tasks (%.1f s)', t));
for k = 1:4, vexa(809, -1, -1, 20, 0); end   % their answers and echoes

% vexa_mcast with Relay: each task takes the value with vexa_recv from the
% task above it in the tree, the sender and tag as sent, in every encoding;
% a task below waits for the one above it; a task whose task above is gone,
% and headers out of form, raise errors that name them.
me = vexa(400);
w = w(:)';
cellfun(@(t) ask_worker(t, sprintf('numel(addpath(''%s''))', fullfile(getenv('VEXA_TEST_DIR'), 'lib'))), num2cell(w));
ask = @(t, code) vexa(600, 0) + vexa(706, code, 'code') + vexa(800, t, 3);
answer = @worker_answer;
take = sprintf('relay_take(%d, 7, 20)', me);
% The first task listed heads the second three; it has no direct route from
% here (w(1:3) have, from above), so the sender never waits for it.
order = w([4:6 1:3]);
for encoding = {'default', 'raw', 'inplace'}
  ask(order(1), sprintf('relay_take(%d, 7, 20, 1.5, 1)', me));   % the value alone
  cellfun(@(t) ask(t, take), num2cell(order(2:4)));
  cellfun(@(t) ask(t, sprintf('relay_take(%d, 7, 20, 0, 2)', me)), num2cell(order(5:6)));   % without the tag asked for
  vexa_mcast([order vexa(400) order(2)], 7, x, 'Relay', true, 'Encoding', encoding{1});
  got = arrayfun(@(t) answer(t), order, 'UniformOutput', false);
  check(all(cellfun(@(r) iscell(r) && isequal(r(1:3), {x, me, 7}), got)) ...
        && all(cellfun(@(r) r{5}, got(4:6)) >= got{1}{4}), ...
        ['vexa_mcast with Relay: every task takes it once through the tree, from the sender, after the task above it: ' encoding{1}]);
  check(vexa(809, -1, -1, 1, 0) == 0 && all(arrayfun(@(t) ask_worker(t, 'vexa(808, -1, -1)'), w) == 0), ...
        ['and nothing more arrives anywhere: ' encoding{1}]);
end
ask(w(4), take);
state = rand('state');
vexa_mcast(w, 7, x, 'Relay', true);
check(isequal(rand('state'), state), 'vexa_mcast with Relay leaves the caller''s random numbers as they were');
vexa(304, w(1));                       % never takes it, then gone
check(strcmp(answer(w(4)), 'vexa:relayFailed'), 'a task whose task above in the tree is gone: vexa:relayFailed');
w(1) = spawn_workers('serve', 1);
ask_worker(w(1), sprintf('numel(addpath(''%s''))', fullfile(getenv('VEXA_TEST_DIR'), 'lib')));
forged = {struct('key', 1), 'fields missing';
          struct('key', 1, 'context', 5, 'encoding', 0, 'tids', w(1:2), 'parent', [0 0]), 'no place for the receiver';
          struct('key', 1, 'context', 5, 'encoding', 0, 'tids', w(3), 'parent', 1), 'a parent after it';
          struct('key', 1.5, 'context', 5, 'encoding', 0, 'tids', w(3), 'parent', 0), 'a fractional key';
          struct('key', 1, 'context', 5, 'encoding', 0, 'tids', [w(3) w(3)], 'parent', [0 0]), 'the receiver twice';
          {1, 2}, 'not a structure'};
for k = 1:rows(forged)
  for outputs = [3 2 1]
    ask(w(3), sprintf('relay_take(%d, 7, 20, 0, %d)', me, outputs));
    vexa(2000, w(3), 7, forged{k, 1}, 'vexa:relayed');
    check(strcmp(answer(w(3)), 'vexa:badMessage'), sprintf('a relayed multicast''s header with %s: vexa:badMessage (vexa_recv asked for %d outputs)', forged{k, 2}, outputs));
  end
end
ask(w(3), take);
vexa(2000, w(3), 7, struct('key', 1, 'context', 5, 'encoding', 0, 'tids', [12345 w(3)], 'parent', [0 1]), 'vexa:relayed');
gone = answer(w(3));
ask(w(3), take);
vexa_send(w(3), 7, 42);
check(strcmp(gone, 'vexa:relayFailed') && isequal(answer(w(3))(1:3), {42, me, 7}), ...
      'a header naming a task above that is no task: vexa:relayFailed, and the next message is taken as it is');
w = w(:);

% 807, 808, 809.
check(vexa(808, -1, 55) == 0, '808 returns 0 when nothing has arrived');
tic; r = vexa(809, -1, 55, 0, 0); t0 = toc;
check(r == 0 && t0 < 0.5, '809 with 0 s 0 us answers at once');
tic; r = vexa(809, -1, 55, 1, 0); t1 = toc;
check(r == 0 && t1 >= 0.9, '809 with 1 s waits about that long');
tic; r = vexa(809, -1, 55, 1.9, 0); t2 = toc;
check(r == 0 && t2 < 1.8, '809 truncates 1.9 s to 1 s');
vexa(600, 0); vexa(700, 42, 1, 1); vexa(800, w(2), 1);
for k = 1:200
  p = vexa(807, w(2), 1);
  if p > 0, break; end
  pause(0.02);
end
before = vexa(603);
check(p > 0 && vexa(603) == before, '807 finds the message and leaves the receive buffer alone');
buf = vexa(808, w(2), 1);
[s, v] = vexa(703, 1, 1);
check(buf > 0 && v == 42, '808 takes the arrived message');

% In-place encoding: the message carries the values as they were when packed.
vexa(600, 2);
x = (1:1000) * 1.5;
y = int8(-3:3);
vexa(700, x, 1000, 1);
vexa(702, y, 7, 1);
vexa(701, 'kept');
x(:) = 0; clear y;
junk = rand(1, 1e5);
vexa(800, w(3), 1);
vexa(801, w(3), 1);
[s1, gx] = vexa(703, 1000, 1); [s2, gy] = vexa(705, 7, 1); [s3, gs] = vexa(704);
check(s1 == 0 && isequal(gx', (1:1000) * 1.5), 'in-place doubles arrive as packed');
check(s2 == 0 && isequal(gy', -3:3), 'in-place converted ints arrive as packed');
check(s3 == 0 && strcmp(gs, 'kept'), 'in-place string arrives');
for k = 1:50
  vexa(600, 2); vexa(700, rand(1, 100), 100, 1);
end
vexa(800, w(3), 1);
check(vexa(801, w(3), 1) > 0, 'many in-place buffers in a row');

% The extensions 2000 and 2001: a whole message in one call each way, the
% same bytes as 600 + 706 + 800 and 801 + 707.
me = vexa(400);
values = {struct('a', {1, 'x'}), {int8(3), @(y) y + 1}, sparse([1 0 2]), 'text'};
for enc = [0 1 2]
  for k = 1:numel(values)
    s = vexa(2000, w(1), 1, values{k}, 'v', enc);
    [got, name, us, src, tag] = vexa(2001, w(1), 1, 30);
    ok(k) = s == 0 && us == 0 && strcmp(name, 'v') && src == w(1) && tag == 1 && same_array(values{k}, got);
  end
  check(all(ok), sprintf('2000 then 2001 through a task, encoding %d', enc));
end
% Small equal values next to each other in a received cell or structure (a
% field every element shares, as struct() makes it) are one value, shared as
% the sender's was: equal only in class, dims and bytes; each element its own
% when one is changed; nothing of one message in the next.
pad = num2cell(1:32);
runs = {[pad, {int8(1), uint8(1), char(1), true, int8(1), int8(1)}], ...
        [pad, {'a', int8(97), 'a', 'ab', 'ab', 'ba', zeros(1, 0), '', '', [1 2], [1; 2], [1 2], [1 2]}], ...
        [pad, {-0, 0, 0, -0, single(1), 1, 1}], ...
        struct('a', num2cell(1:40), 'b', 'xy', 'c', int8(1), 'd', {{}})};
for k = 1:numel(runs)
  vexa(2000, me, 9, runs{k}); back{k} = vexa(2001, -1, 9, 10);
  ok(k) = same_array(runs{k}, back{k});
end
zeros_kept = isequal(1 ./ [back{3}{33:36}], [-Inf Inf Inf -Inf]);
s = back{4}; s(2).b(1) = 'Q'; s(5).c = int8(7);
own = strcmp(s(2).b, 'Qy') && strcmp(s(1).b, 'xy') && strcmp(s(3).b, 'xy') && s(5).c == 7 && s(4).c == 1 && s(6).c == 1;
vexa(2000, me, 9, [pad, repmat({'xy'}, 1, 8)]); first = vexa(2001, -1, 9, 10);
vexa(2000, me, 9, [pad, repmat({'ab'}, 1, 8)]); second = vexa(2001, -1, 9, 10);
check(all(ok(1:numel(runs))) && zeros_kept && own && all(strcmp(first(33:end), 'xy')) && all(strcmp(second(33:end), 'ab')), ...
      'small equal neighbours in a cell or structure: right in class, dims and sign; each its own when changed; none from the message before');
vexa(2000, me, 9, pi);
[got, name, us] = vexa(2001, -1, 9, 10);
check(us == 0 && got == pi && isempty(name), '2000 without a name, to this task itself');
[got, name, us, src] = vexa(2001, -1, 9, 0.2);
check(us == 1 && isempty(got) && src == 0, '2001: status 1 and empty outputs when no message comes in time');
s = vexa(2000, w(1:2), 1, 42);
[a, ~, s1, src1] = vexa(2001, -1, 1, 30); [b, ~, s2, src2] = vexa(2001, -1, 1, 30);
check(s == 0 && s1 == 0 && s2 == 0 && a == 42 && b == 42 && isequal(sort([src1 src2]), sort(w(1:2)')), ...
      '2000 to a list of tids multicasts');
vexa(600, 0); vexa(702, int32(5), 1, 1); vexa(800, me, 9);
out = evalc('[got, name, us] = vexa(2001, -1, 9, 5);');
check(us < 0 && isempty(got) && ~isempty(out), '2001 of a message that holds no array block: a negative status and the line');
s = vexa(2000, 0, 9, 1);
check(s < 0, '2000 to no task: the library''s status');

% 2002: the first message waited for, then those already there, each unpacked.
% Messages from one task to another keep their order: once a marker sent
% after them (tag 10) is here, so are they.
all_here = @() vexa(2000, me, 10, []) + vexa(2001, me, 10, 30);
for k = 1:4, vexa(2000, me, 9, k * 10, sprintf('n%d', k)); end
vexa(2000, me, 9, 1:100, 'n5');
all_here();
[v, names, us, src, tags] = vexa(2002, -1, 9, 3, 10);
check(us == 0 && isequal(v, {10, 20, 30}) && isequal(names, {'n1', 'n2', 'n3'}) && isequal(src, [me me me]) ...
      && isequal(tags, [9 9 9]), '2002 takes at most the count asked for, in order');
[v, ~, us] = vexa(2002, -1, 9, 100, 10);
[s606, bytes] = vexa(606, vexa(603));
check(us == 0 && isequal(v, {40, 1:100}) && s606 == 0 && bytes > 800, ...
      '2002 takes what is waiting, not more, and the last message stays the receive buffer');
[v, names, us, src] = vexa(2002, -1, 9, 100, 0.2);
check(us == 1 && iscell(v) && isempty(v) && isempty(names) && isempty(src), '2002: status 1 and nothing when no message comes in time');
for most = [10 40]   % few or many: the values' cell is made either way
  vexa(2000, me, 9, 'a'); vexa(600, 0); vexa(702, int32(5), 1, 1); vexa(800, me, 9); vexa(2000, me, 9, {'c'});
  all_here();
  out = evalc(sprintf('[v, ~, us] = vexa(2002, -1, 9, %d, 5);', most));
  check(us < 0 && numel(v) == 3 && strcmp(v{1}, 'a') && isa(v{2}, 'double') && isempty(v{2}) && isequal(v{3}, {'c'}) ...
        && ~isempty(out), sprintf('2002 (most %d): a message without an array block gives its status and an empty value, the others are read', most));
end
vexa(2000, me, 9, 1);
err = error_of(@() vexa(2002, -1, 9, 0));
[v, ~, us] = vexa(2002, -1, 9, 1, 5);
check(~isempty(strfind(err, '1 or more')) && us == 0 && isequal(v, {1}), '2002 refuses a count below 1 and leaves the message');
% 2004 and 2005: vexa_send's and vexa_recv's calls, taken at once when plain,
% else given back with status 2 and nothing sent or received.
nothing_waits = @() vexa(807, -1, -1) == 0;
big = reshape(1:2e4, 100, 200) / 7;   % 160 KB: sent in large fragments
fragment = vexa(200, 10);
sends = {   % inputs after 2004, the status, what arrives (tag 21)
  {me, 21, pi}, 0, pi;
  {me, 21, big}, 0, big;
  {me, 21, single(big) + 2i, 'Encoding', 'raw'}, 0, single(big) + 2i;
  {me, 21, big > 1000, 'Encoding', 'inplace'}, 0, big > 1000;
  {me, 21, int8([1 2]), 'Encoding', 'raw'}, 0, int8([1 2]);
  {me, 21, 'x', 'encoding', 'IN PLACE'}, 0, 'x';
  {me, 21, 7, 'Encoding', 2}, 0, 7;
  {me, 21, 8, [], []}, 0, 8;          % vexa_send's defaults: no option
  {me, 21, {1}}, 2, [];
  {me, 21, struct('a', 1)}, 2, [];
  {[me me], 21, 1}, 2, [];
  {double(me) + 0.5, 21, 1}, 2, [];
  {int32(me), 21, 1}, 2, [];
  {me, 'a', 1}, 2, [];
  {me, 21, 1, 'Encoding'}, 2, [];
  {me, 21, 1, 'Encoding', 'zip'}, 2, [];
  {me, 21, 1, 'Route', 'raw'}, 2, [];
  {me, 21, 1, [], 'raw'}, 2, [];
  {me, 21, 1, 'Encoding', []}, 2, [];
  {me, 21, 1, {}, []}, 2, [];
  {me, 21}, 2, [];
  {}, 2, [];
};
for k = 1:rows(sends)
  [inputs, want, arrives] = sends{k, :};
  s = vexa(2004, inputs{:});
  all_here();
  if want == 0
    [got, ~, us, src, tag] = vexa(2001, -1, 21, 10);
    ok = us == 0 && isequal(got, arrives) && strcmp(class(got), class(arrives)) && src == me && tag == 21;
  else
    ok = nothing_waits();
  end
  check(s == want && ok, sprintf('2004, case %d: status %d', k, want));
end
check(vexa(2004, 0, 21, 1) < 0, '2004 to no task: the library''s status');
check(vexa(200, 10) == fragment, '2004 of large values: the fragment size is the caller''s again');
check(vexa(2004, 0, 21, big) < 0 && vexa(200, 10) == fragment, ...
      '2004 of a large value to no task: the fragment size is the caller''s again');
vexa(201, 10, 2 * 65536);
s = vexa(2004, me, 21, big); got = vexa(2001, -1, 21, 10);
check(s == 0 && isequal(got, big) && vexa(200, 10) == 2 * 65536, '2004 of a large value keeps larger fragments of the caller''s');
vexa(201, 10, fragment);
% A cell or structure of many elements goes in large fragments too.
many = {num2cell(1:2000), struct('a', num2cell(1:600), 'b', 2)};
for k = 1:numel(many)
  s = vexa(2000, me, 21, many{k}); got = vexa(2001, -1, 21, 10);
  ok(k) = s == 0 && isequal(got, many{k}) && vexa(200, 10) == fragment ...
          && vexa(2000, 0, 21, many{k}) < 0 && vexa(200, 10) == fragment;
end
check(all(ok), '2000 of a large cell or structure: the fragment size is the caller''s again, sent or not');
vexa(2000, me, 22, 'kept'); all_here();
% 2005 gives a value with its source and tag, or none with source 0 and the status as its tag.
receives = {   % inputs after 2005 and the status; the message waits on if refused
  {-1, 22, NaN}, 2;
  {-1, 22, -1}, 2;
  {-1, 22, [1 2]}, 2;
  {-1, 'a'}, 2;
  {-1, 22.5}, 2;
  {int8(-1), 22}, 2;
  {-1, 22, 1, 5}, 2;
  {-1, 23, 0}, 1;
  {-1, 23, 0.1}, 1;
};
for k = 1:rows(receives)
  [inputs, want] = receives{k, :};
  [got, src, us] = vexa(2005, inputs{:});
  check(src == 0 && us == want && isempty(got) && vexa(807, -1, 22) > 0, sprintf('2005, case %d: status %d, the message left', k, want));
  [got, src] = vexa(2005, inputs{:});
  check(src == 0 && isequal(got, want) && vexa(807, -1, 22) > 0, sprintf('2005 asked for two outputs, case %d: status %d in the value, the message left', k, want));
  [msg, id] = error_of(@() vexa(2005, inputs{:}));
  check(strcmp(id, 'vexa:recvStatus') && ~isempty(strfind(msg, sprintf('status %d,', want))) ...
        && vexa(807, -1, 22) > 0, sprintf('2005 asked for one output, case %d: vexa:recvStatus with status %d, the message left', k, want));
end
% Asked for two outputs, a relayed multicast's header comes with the source -1.
header = struct('key', 1, 'context', 5, 'encoding', 0, 'tids', me, 'parent', 0);
vexa(2000, me, 23, header, 'vexa:relayed');
[got, src] = vexa(2005, -1, 23, 1);
check(src == -1 && isequal(got, header), '2005 asked for two outputs: a relayed multicast''s header with the source -1');
vexa(2000, me, 23, header, 'vexa:relayed');
[got, src, tag] = vexa(2005, -1, 23, 1);
check(src == 0 && tag == 3 && isequal(got, header), '2005 asked for three: the header with the source 0 and the tag 3');
% Asked for one, it raises status 3 and keeps the header for 2013, which
% hands it over once, with its sender and tag.
vexa(2000, me, 23, header, 'vexa:relayed');
msg = error_of(@() vexa(2005, -1, 23, 1));
[kept, src, tag] = vexa(2013);
[again, src2, tag2] = vexa(2013);
check(~isempty(strfind(msg, 'status 3,')) && isequal(kept, header) && src == me && tag == 23 ...
      && isempty(again) && src2 == 0 && tag2 == 0, '2005 asked for one output: a relayed header raised as status 3, kept for 2013 once');
% A message that holds no value: a negative status raised, and vexa_recv's vexa:badMessage.
for outputs = 0:1
  vexa(600, 0); vexa(702, 5, 1, 1); vexa(800, me, 24);
  if outputs
    [~, id] = error_of(@() vexa_recv(-1, 24, 1));
    check(strcmp(id, 'vexa:badMessage'), 'vexa_recv asked for the value alone: a message that holds none raises vexa:badMessage');
  else
    check(~isempty(regexp(error_of(@() vexa(2005, -1, 24, 1)), 'status -\d+,', 'once')), '2005 asked for one output: a message that holds no value raises its negative status');
  end
end
[~, id] = error_of(@() vexa_recv(-1, 24, 0.05));
check(strcmp(id, 'vexa:timeout'), ...
      'vexa_recv asked for the value alone: nothing in time raises vexa:timeout');
vexa(2000, me, 25, 5);
got = vexa(2005, -1, 25, 1);
check(isequal(got, 5) && vexa(807, -1, 22) > 0, '2005 asked for one output: the value received, and the message waiting before it left');
[got, src, tag] = vexa(2005, -1, 22, Inf);
check(strcmp(got, 'kept') && src == me && tag == 22, '2005 with seconds Inf takes the message waiting');
vexa(2000, me, 22, 'kept too');
[got, src, tag] = vexa(2005, -1, 22, []);
check(strcmp(got, 'kept too') && src == me && tag == 22, '2005 with seconds [] (vexa_recv''s default) takes it too');
vexa(2000, me, 22, 3);
[got, src] = vexa(2005);
check(src == me && got == 3, '2005 without inputs: any task, any tag');
% Not ready as the named functions see it: another PVM_VMID than the one
% enrolled under, or no TEMP. Nothing goes, nothing is taken.
vexa(2000, me, 22, 4); all_here();
for unready = {'PVM_VMID', 'TEMP'}
  saved = getenv(unready{1});
  if strcmp(unready{1}, 'TEMP'), unsetenv('TEMP'); else, setenv('PVM_VMID', [saved '_other']); end
  s = vexa(2004, me, 21, 1); [got, src, us] = vexa(2005, -1, 22, 1);
  setenv(unready{1}, saved);
  check(s == 2 && src == 0 && us == 2 && vexa(807, -1, 22) > 0 && vexa(807, -1, 21) == 0, ...
        ['2004 and 2005 give back the call when ' unready{1} ' is not as enrolled']);
end
[got, src, tag] = vexa(2005, -1, 22, 1);
check(src == me && tag == 22 && got == 4, '2005 takes the message again once ready');

vexa(600, 0);
stop_workers(w);
done_testing();

