% Run under valgrind: operations that fill several slots, asked for one.
vexa(400);
s = vexa(404); s = vexa(405, 0); s = vexa(606, vexa(600, 0)); s = vexa(904, '*');
[a] = vexa(707); s = vexa(409); vexa(1302); vexa(1303);
% In-place packing stages private copies; the buffer's info forces the hand-over.
b = vexa(600, 2);
x = rand(1, 1000); vexa(700, x, 1000, 1); vexa(702, int8(1:5), 5, 1); vexa(706, {1, 'a', struct('f', 2)}, 'c');
clear x;
[s, bytes] = vexa(606, b);
check(s == 0, 'the staged in-place items are handed to the library');
check(vexa(607, b) == 0, 'the in-place buffer and its copies are freed');
% Sends of in-place buffers, to this task itself: resent after more packs,
% and sent after a refused 600 (the library keeps its buffer, and so its copy).
me = vexa(400);
b = vexa(600, 2);
for k = 1:30
  vexa(700, k, 1, 1);
  vexa(800, me, 5);
  vexa(801, me, 5);
  [s, got] = vexa(703, k, 1);
  ok(k) = s >= 0 && isequal(got', 1:k);
  vexa(604, b);
end
check(all(ok), 'an in-place buffer resent 30 times with one more item each time');
vexa(600, 2); vexa(700, 42, 1, 1);
evalc('vexa(600, 99);');
vexa(800, me, 6); vexa(801, me, 6);
[s, got] = vexa(703, 1, 1);
check(s >= 0 && got == 42, 'a refused 600 keeps the buffer and its data');
% Images: an anonymous function with a captured cell, both ways.
kept = {1, 'two'};
vexa(600, 0); vexa(706, @(k) kept{k}, 'f'); vexa(605, vexa(602));
[f, n, s] = vexa(707);
check(s == 0 && strcmp(f(2), 'two'), 'an image of a captured cell reads back');
vexa(600, 0);
vexa(706, {1, 'a', struct('f', 2), sparse([1 0 2]), @sin}, 'c');
vexa(605, vexa(602));
[c, n, s] = vexa(707);
check(s == 0 && isequal(c{3}.f, 2) && isequal(c{4}, sparse([1 0 2])), 'a nested array reads back intact');
% Received arrays whose storage is left unset until the message is copied
% in: in a large cell and structure, alone, large. In place only: the
% library's other encodings leave the pad bytes after a name unset, which
% is reported here once such a message is sent.
v = {(1:20)', 'abc', int16([-3 4]), true(2), single(2.5), 7};
big = [repmat(v, 1, 6), {struct('a', num2cell(1:20), 'b', 'x')}];
for enc = 2
  vexa(600, enc); vexa(706, big, 'c'); vexa(706, 3, 'x'); vexa(706, (1:2e4)', 'y'); vexa(800, me, 7); vexa(801, me, 7);
  [c, n, s1] = vexa(707); [x, n, s2] = vexa(707); [y, n, s3] = vexa(707);
  check(s1 == 0 && s2 == 0 && s3 == 0 && isequal(c, big) && x == 3 && sum(y > 1e4) == 1e4 && all(c{1} > 0), ...
        sprintf('received arrays are read whole (encoding %d)', enc));
end
% Error paths: a container refused halfway frees what it had made.
nm = {'int', 2; 'bytes', [120 0]};
el = {'int', 1; 'bytes', 0; 'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'double', 1};
bad = {'int', 1; 'bytes', 0; 'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [1000 1000]; 'int', 0};
for k = [5 40]
  vexa(600, 0); pack_items([nm; {'int', 1; 'int', 1; 'int', 0; 'int', 2; 'word', [1 k]; 'int', 0}; repmat(el, k - 2, 1); bad]);
  readback();
  evalc('[a, n, s] = vexa(707);');
  check(s == -100 && isempty(a), sprintf('a %d-element cell refused at its last element but one', k));
end
% The named functions' codes, asked for fewer outputs than they fill (in
% place, for the pad bytes as above).
vexa(600, 0);
given_back = vexa(2004, me, 8, {1});
s = vexa(2004, me, 8, 'abc', 'Encoding', 'inplace');
v = vexa(2005, me, 8, 10);
[none, ~, s2] = vexa(2005, me, 8, 0.1);
[none, src] = vexa(2005, me, 8.5);
check(given_back == 2 && s == 0 && strcmp(v, 'abc') && s2 == 1 && src == 0 && isequal(none, 2), ...
      '2004 and 2005: sent and received, a timeout, calls given back');
% Asked for one output, what is not plain is raised: a relayed header kept
% for 2013, a header kept and never taken (dropped by the next), a timeout.
for k = 1:2
  vexa(2000, me, 8, struct('key', k, 'tids', [me me]), 'vexa:relayed', 2);   % in place, as above
  relayed = error_of(@() vexa(2005, me, 8, 10));
end
[kept, ksrc] = vexa(2013);
timed_out = error_of(@() vexa(2005, me, 8, 0.05));
check(~isempty(strfind(relayed, 'status 3,')) && isequal(kept, struct('key', 2, 'tids', [me me])) && ksrc == me ...
      && ~isempty(strfind(timed_out, 'status 1,')) && isempty(vexa(2013)), ...
      '2005 asked for one output: statuses raised, the last relayed header kept and taken once');
% Lending to itself: tickets made, read back by many threads at once (one
% of them for memory that is not there), asked for one output each.
lendable = {rand(1500), 'abc', int8(ones(700)), true(600)};
tk = vexa(2012, lendable, 2^18);
[tk, at_k] = vexa(2012, lendable, 2^18);
tk{end + 1} = struct('at', uint64(4096), 'cls', 6, 'dims', [2 2]);
back = vexa(2011, me * ones(1, 4), tk);
[back, status] = vexa(2011, me * ones(1, 4), tk);
check(isequal(status, [0 0 0 -12]) && isequal(back(1:3), lendable(at_k)) && isempty(back{4}), ...
      '2012 and 2011: lent and read back side by side, the unmapped one alone refused');
done_testing();
