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
vexa(600, 0);
vexa(706, {1, 'a', struct('f', 2), sparse([1 0 2]), @sin}, 'c');
vexa(605, vexa(602));
[c, n, s] = vexa(707);
check(s == 0 && isequal(c{3}.f, 2) && isequal(c{4}, sparse([1 0 2])), 'a nested array reads back intact');
done_testing();
