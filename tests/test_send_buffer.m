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
check(s == -12 && ~isempty(strfind(out, 'in-place encoding')), '605 of an in-place buffer: PvmBadMsg and a line');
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
vexa(600, 0);
stop_workers(w);
done_testing();
