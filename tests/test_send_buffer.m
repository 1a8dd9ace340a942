% Send buffers of every encoding, whatever their history: in-place data stays
% the caller's until the library frees the buffer, and any number of packs,
% queries and sends leaves one fragment to send.
vexa(400);
vexa(201, 3, 0);
w = spawn_workers('serve', 1);
via = @(buf) [vexa(604, buf), vexa(800, w, 1), vexa(809, w, 1, 30, 0)];

% Resending is allowed: one more value and a query before each send (the
% library crashed after 27 rounds when each hand-over added a fragment).
b = vexa(600, 2);
for k = 1:60
  vexa(700, k, 1, 1);
  [s(k), bytes(k)] = vexa(606, b);
  via(b);
  [us, got] = vexa(703, k, 1);
  ok(k) = us >= 0 && isequal(got', 1:k);
end
check(all(ok) && all(s == 0), 'an in-place buffer sent 60 times, one more value each time, arrives whole each time');
b = vexa(600, 2);
for k = 1:40, vexa(702, int32(k), 1, 1); vexa(606, b); end
via(b); [us, got] = vexa(705, 40, 1);
check(us >= 0 && isequal(got', 1:40), '40 rounds of pack and query, then one send');

% A refused encoding keeps the old buffer, and its data (the copy was freed
% and the receiver got 4.67e-310 where 1 was packed).
b = vexa(600, 2); vexa(700, 1, 1, 1);
out = evalc('s = vexa(600, 99);');
check(s == -2 && vexa(602) == b, '600 with a bad encoding keeps the active buffer');
via(b); [us, got] = vexa(703, 1, 1);
check(us >= 0 && got == 1, 'and the next send carries what was packed');

% An in-place buffer cannot be read back by the task that packed it.
b = vexa(600, 2); vexa(700, 5, 1, 1);
out = evalc('s = vexa(605, b);');
check(s == -12 && strcmp(out, sprintf('vexa(605): argument 2 (bufid) must be a buffer this task can read: buffer %d is in place, packed here\n', b)), ...
      '605 of an in-place buffer: PvmBadMsg and a line');
via(b); [us, got] = vexa(703, 1, 1);
check(us >= 0 && got == 5, 'the refused buffer still sends');

% The library frees buffers on its own (initsend, freebuf, every receive,
% found or not) and gives their ids to the next buffers: a new buffer under
% an old id starts clean, in every encoding.
for enc = [2 0 1 2]
  b1 = vexa(600, enc); vexa(700, [7 8], 2, 1);
  vexa(607, b1);
  b2 = vexa(600, mod(enc + 1, 3));
  vexa(700, 9, 1, 1);
  via(b2); [us, got] = vexa(703, 1, 1);
  ok = us >= 0 && got == 9;
  b3 = vexa(601, 2); vexa(604, b3); vexa(700, 3, 1, 1);
  vexa(808, w, 12345);                       % frees the receive buffer, finds nothing
  via(b3); [us, got] = vexa(703, 1, 1);
  check(ok && us >= 0 && got == 3, sprintf('buffers made after frees and receives start clean (encoding %d first)', enc));
end

% The mailbox stores a copy of an in-place buffer's whole message.
b = vexa(600, 2); vexa(700, [1 2 3], 3, 1); vexa(706, {'in', 'place'}, 'c');
idx = vexa(901, 'inplace_entry', b, 0);
rb = vexa(902, 'inplace_entry', idx, 0);
[us, got] = vexa(703, 3, 1); [c, ~, us2] = vexa(707);
check(rb > 0 && us >= 0 && isequal(got', [1 2 3]) && us2 == 0 && isequal(c, {'in', 'place'}), ...
      'an in-place buffer put in the mailbox is read back whole');
vexa(903, 'inplace_entry', idx, 0);

% Large items of an in-place message are read from the caller's arrays when
% the message goes: what arrives is what was packed, whatever the caller did
% with them in between, through resends, more packs and the mailbox's copy.
big = (1:2e4)' / 7; ints = int32(1:3e4); keep = (1:2e4)' / 7; keepi = int32(1:3e4);  % not shared
b = vexa(600, 2);
vexa(706, big, 'big'); vexa(700, big, 2e4, 1); vexa(702, ints, 3e4, 1); vexa(706, {ints, 'tail'}, 'c');
big(1) = -1; ints(:) = 0; clear big ints;
function ok = big_items_back(keep, keepi)
  [v, ~, s1] = vexa(707); [s2, col] = vexa(703, 2e4, 1); [s3, icol] = vexa(705, 3e4, 1); [c, ~, s4] = vexa(707);
  ok = all([s1 s2 s3 s4] == 0) && isequal(v, keep) && isequal(col, keep) && isequal(icol, double(keepi')) ...
       && isequal(c, {keepi, 'tail'});
end
via(b);
check(big_items_back(keep, keepi), 'large in-place items arrive as packed, though the arrays changed and went');
vexa(604, b);
vexa(700, 7, 1, 1);
via(b);
ok = big_items_back(keep, keepi); [s7, seven] = vexa(703, 1, 1);
check(ok && s7 >= 0 && seven == 7, 'resent after one more pack: the large items once more, then the new one');
idx = vexa(901, 'inplace_entry', b, 0);
vexa(902, 'inplace_entry', idx, 0);
check(big_items_back(keep, keepi), 'the mailbox keeps a copy of the large items');
vexa(903, 'inplace_entry', idx, 0);
% More large items than are left in place: the rest are copied.
parts = arrayfun(@(k) k * ones(1e4, 1), 1:12, 'UniformOutput', false);
b = vexa(600, 2);
for k = 1:12, vexa(706, parts{k}, ''); end
parts = {}; via(b);
ok = true;
for k = 1:12, ok = ok && isequal(vexa(707), k * ones(1e4, 1)); end
check(ok, 'twelve large items in one in-place message arrive in order');

% Received arrays are the interpreter's own: of every class, alone and
% nested, large and small, and a copy taken before a change keeps its value.
values = {rand(300, 200), single(rand(1, 2e4)), int8(mod(1:5e4, 100)), uint64(1:5e3) * 2^40, ...
          rand(2e4, 1) > 0.5, repmat('abc', 1, 2e4), rand(4, 5, 3), {rand(1, 3), int16(1:2e4), 'x', true(2)}, ...
          struct('a', {1, 'two', rand(1e4, 1)}), zeros(0, 3), rand(1e4, 1) + 1i};
for enc = 0:2
  ok = true;
  for k = 1:numel(values)
    vexa(600, enc); vexa(706, values{k}, 'v'); vexa(800, w, 2);
    vexa(809, w, 2, 30, 0);
    [v, name, s] = vexa(707); status = vexa(707);
    ok = ok && s == 0 && status == 0 && same_array(v, values{k});
  end
  check(ok, sprintf('arrays of every class arrive whole through a task and back (encoding %d)', enc));
end
% The items of an array reach the library in blocks, which end anywhere in
% its fragments (64 KB ones once a message outgrows a block): the values are
% whole read back by the library item by item and received from a message
% just come, with what follows them left in place, and the fragment size is
% the caller's again.
frag = vexa(200, 10);
me = vexa(400);
for bytes = [301 4096]
  vexa(201, 10, bytes);
  for enc = 0:1
    ok = true;
    for k = 1:numel(values) + 1
      if k > numel(values), x = @(y) y + 1; else, x = values{k}; end
      vexa(600, enc); vexa(706, x, 'v'); vexa(702, int32(77), 1, 1); readback();
      [v, name, s] = vexa(707); [t, after] = vexa(705, 1, 1);
      ok = ok && s == 0 && same_array(v, x) && t >= 0 && after == 77 && vexa(200, 10) == bytes;
      vexa(600, enc); vexa(706, x, 'v'); vexa(702, int32(78), 1, 1); vexa(800, me, 4);
      [v, name, s] = vexa(2001, me, 4, 30); [t, after] = vexa(705, 1, 1);
      ok = ok && s == 0 && same_array(v, x) && t >= 0 && after == 78;
    end
    check(ok, sprintf('arrays of every class, packed in fragments of %d bytes (encoding %d), read back whole, the size as set', bytes, enc));
  end
end
vexa(201, 10, frag);
vexa(600, 2); vexa(706, rand(1e5, 1), 'x'); vexa(800, w, 2); vexa(809, w, 2, 30, 0);
v = vexa(707); copy = v; v(1) = 5; v(end) = 6;
check(copy(1) ~= 5 && copy(end) ~= 6 && v(1) == 5 && numel(v) == 1e5, 'a copy of a received array keeps its value when the array changes');

% Nothing of what goes through stays: 40 round trips of 4 MB each way.
% (The address sanitizer keeps freed memory aside for a while: not measured there.)
if isempty(strfind(getenv('VEXA_SANITIZE'), 'address'))
  rss = 'str2double(regexp(fileread(''/proc/self/status''), ''VmRSS:\s+(\d+)'', ''tokens'', ''once''){1})';
  ask = @(code) [vexa(600, 0), vexa(706, code, ''), vexa(800, w, 3), vexa(809, w, 3, 30, 0), vexa(707)](end);
  x = rand(5e5, 1);
  for k = 1:45
    if k == 6, kb = [resident_kb(), ask(rss)]; end
    vexa(600, 2); vexa(706, x, 'x'); vexa(800, w, 2); vexa(809, w, 2, 30, 0);
    v = vexa(707);
  end
  grown = [resident_kb(), ask(rss)] - kb;
  check(all(grown < 60e3) && isequal(v, x), sprintf('40 round trips of 4 MB grow neither task (%d and %d kB)', grown));
else
  printf('skip 40 round trips of 4 MB grow neither task (not measured under the address sanitizer)\n');
end
vexa(600, 0);
stop_workers(w);
done_testing();
