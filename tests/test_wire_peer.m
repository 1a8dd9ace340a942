% The array block as a plain C++ program of the library's typed calls reads
% and writes it (tests/wire_peer.cpp).
vexa(400);
vexa(201, 3, 0);
[n, peer] = vexa(306, fullfile(getenv('VEXA_BUILD_DIR'), 'wire_peer'), '', 0, '', 1);
check(n == 1 && peer > 0, 'the C++ peer joins');

el = @(class, dims, pr) sprintf('[name= long=1 class=%d file=0 complex=0 ndim=2 dims=%s sparse=0 pr=%s]', class, dims, pr);
cases = {
  [1 2], 'a', 'name=a long=1 class=6 file=0 complex=0 ndim=2 dims=1,2 sparse=0 pr=1,2';
  [], '', 'name= long=1 class=6 file=0 complex=0 ndim=2 dims=0,0 sparse=0 pr=';
  {'hi'}, 'c', ['name=c long=1 class=1 file=0 ndim=2 dims=1,1 sparse=0 ' el(4, '1,2', '104,105')];
  struct('A', {1; 2}, 'B', {'x'; 'y'}), 's', ['name=s long=1 class=2 file=0 ndim=2 dims=2,1 sparse=0 nfields=2 fields=A,B ' ...
      el(6, '1,1', '1') ' ' el(4, '1,1', '120') ' ' el(6, '1,1', '2') ' ' el(4, '1,1', '121')];
  sparse([1 3], [1 2], [5 6], 3, 3), 'p', 'name=p long=1 class=6 file=0 complex=0 ndim=2 dims=3,3 sparse=1 nzmax=2 ir=0,2 jc=0,1,2,2 pr=5,6';
  single([1+2i 3-4i]), 'z', 'name=z long=1 class=7 file=0 complex=1 ndim=2 dims=1,2 sparse=0 pr=1,3 pi=2,-4';
  sparse(logical([1 0; 0 1])), 'l', 'name=l long=1 class=3 file=0 complex=0 ndim=2 dims=2,2 sparse=1 nzmax=2 ir=0,1 jc=0,1,2 pr=1,1';
  int64([-1 5]), 'i', 'name=i long=1 class=14 file=0 complex=0 ndim=2 dims=1,2 sparse=0 pr=-1,5';
  uint32(4000000000), 'u', 'name=u long=1 class=13 file=0 complex=0 ndim=2 dims=1,1 sparse=0 pr=4000000000';
  reshape(int16(1:8), 2, 2, 2), 'n', 'name=n long=1 class=10 file=0 complex=0 ndim=3 dims=2,2,2 sparse=0 pr=1,2,3,4,5,6,7,8';
};
for k = 1:rows(cases)
  [v, name, expected] = cases{k, :};
  vexa(600, 0); vexa(706, v, name); vexa(800, peer, 30);
  vexa(809, peer, 31, 30, 0);
  [s, trace] = vexa(704);
  check(s == 0 && strcmp(trace, expected), ['the peer reads: ' expected(1:min(end, 60))]);
end
% A cell of scalars of several classes, each class's header laid out again
% for its next ones, in every encoding.
mixed = {1, int8(2), true, 3, int8(4), false, single(5), single(6), uint64(7), uint64(8), 'z', 9};
want = ['name=m long=1 class=1 file=0 ndim=2 dims=1,12 sparse=0 ' strjoin(cellfun(@(c, p) el(c, '1,1', p), ...
        {6, 8, 3, 6, 8, 3, 7, 7, 15, 15, 4, 6}, {'1', '2', '1', '3', '4', '0', '5', '6', '7', '8', '122', '9'}, ...
        'UniformOutput', false), ' ')];
for enc = 0:2
  vexa(600, enc); vexa(706, mixed, 'm'); vexa(800, peer, 30);
  vexa(809, peer, 31, 30, 0);
  [s, trace] = vexa(704);
  check(s == 0 && strcmp(trace, want), sprintf('the peer reads a cell of scalars of five classes (encoding %d)', enc));
end
% Many of them: the headers laid out again go on across the blocks in which
% a message is handed to the library.
many = num2cell(1:5000);
want = ['name=m long=1 class=1 file=0 ndim=2 dims=1,5000 sparse=0 ' ...
        strjoin(arrayfun(@(k) el(6, '1,1', num2str(k)), 1:5000, 'UniformOutput', false), ' ')];
for enc = [0 2]
  vexa(600, enc); vexa(706, many, 'm'); vexa(800, peer, 30);
  vexa(809, peer, 31, 30, 0);
  [s, trace] = vexa(704);
  check(s == 0 && strcmp(trace, want), sprintf('the peer reads a cell of 5000 scalars (encoding %d)', enc));
end
vexa(600, 0); vexa(706, @(x) x + 1, 'f'); vexa(800, peer, 30); vexa(809, peer, 31, 30, 0);
[s, trace] = vexa(704);
check(s == 0 && ~isempty(regexp(trace, '^name=f long=1 class=16 file=1 size=\d+ blocksize=16384 blocks=1$', 'once')), 'the peer reads a function handle''s image block');

% Blocks the peer builds with 4-byte sizes decode to the same arrays.
vexa(600, 0); vexa(800, peer, 32); vexa(809, peer, 33, 30, 0);
[x, nx, s1] = vexa(707); [sp, ns, s2] = vexa(707); [c, nc, s3] = vexa(707);
check(s1 == 0 && strcmp(nx, 'x') && isequal(x, [1 3; 2 4]), 'a LongType 0 double matrix');
check(s2 == 0 && strcmp(ns, 's') && issparse(sp) && isequal(sp, sparse([1 0; 0 2])), 'a LongType 0 sparse matrix');
check(s3 == 0 && strcmp(nc, 'c') && isequal(c, {int8(-3)}), 'a LongType 0 cell holding an int8');
% Unset elements (class -1) are [] in small cells and in large ones alike.
for n = [2 40]
  [u, nu, s4] = vexa(707);
  want = num2cell(1:n); want(1:2:end) = {[]};
  check(s4 == 0 && isequal(u, want) && all(cellfun(@(e) isa(e, 'double'), u)), ...
        sprintf('a 1-by-%d cell with unset elements', n));
end

% Hostile messages from the peer: refused with a line, or decoded whole and
% usable; the rest of the message stays readable; no file is left behind.
hostile = @(which) [vexa(600, 0), vexa(702, int32(which), 1, 1), vexa(800, peer, 34), vexa(809, peer, 35, 60, 0)];
refusals = {
  1, 'a sparse row index of -1', 'row or column indices';
  3, 'an image of a cell nested 20000 deep', 'nests values too deep';
  5, 'an image declaring a 100000-by-100000 cell', 'declares more values';
  6, 'a compressed image in the text format', 'not an image in the host''s binary format';
  7, 'an image of the range 1:3e8', 'more memory than the image allows';
};
for k = 1:rows(refusals)
  [which, label, line] = refusals{k, :};
  hostile(which);
  out = evalc('[a, n, s] = vexa(707);');
  check(s == -100 && isa(a, 'double') && isempty(a) && ~isempty(strfind(out, line)) ...
        && isempty(dir(fullfile(getenv('TMPDIR'), '*.mat'))), ['refused from the peer: ' label]);
end
hostile(2);
[z, nz, s1] = vexa(707); [x, nx, s2] = vexa(707);
check(s1 == 0 && issparse(z) && isequal(size(z), [3 3]) && nnz(z) == 0 && isequal(z + speye(3), speye(3)) ...
      && s2 == 0 && x == 7, 'an all-zero sparse of capacity 0 decodes, and so does the block after it');
hostile(4);
[h, nh, s1] = vexa(707); [x, nx, s2] = vexa(707);
check(s1 == 0 && isequal(h, 5) && s2 == 0 && strcmp(nx, 'x') && x == 7, ...
      'an image that loads as a double ends its block: the next block decodes');
hostile(8);
[c, nc, s1] = vexa(707);
check(s1 == 0 && isequal(c, {1}), '20000 chained image blocks: the first decodes, nothing crashes');
% Large containers (made as the interpreter's own values): an element refused
% halfway leaves an empty result and nothing made; an image among fields decodes.
hostile(9);
out = evalc('[a, n, s] = vexa(707);');
check(s == -100 && isa(a, 'double') && isempty(a) && ~isempty(strfind(out, 'row or column indices')), ...
      'a 40-element cell whose 20th element is refused: an empty result');
hostile(10);
[st, ns, s1] = vexa(707);
check(s1 == 0 && isequal(size(st), [1 20]) && isequal([st.a], 1:20) && isequal(st(7).b, 5) ...
      && all(strcmp({st([1:6 8:20]).b}, 'x')), 'a 20-element struct with an image among its fields');
% Logical bytes other than 0 and 1 (2, 255, 7 from a peer) arrive as true,
% the interpreter's own 1, at every size, in containers and sparse, in the
% default and raw encodings.
for enc = [0 1]
  tag = sprintf(' (encoding %d)', enc);
  hostile(11 + 100 * enc);
  [l, nl, s] = vexa(707);
  check(s == 0 && islogical(l) && numel(l) == 40000 && sum(l) == 3 && isequal(l(1:4), logical([1 1 1 0])) ...
        && nnz(l == 1) == 3, ['a 40000-element logical with bytes 2, 255 and 7' tag]);
  hostile(12 + 100 * enc);
  [c, nc, s1] = vexa(707); [st, ns, s2] = vexa(707);
  check(s1 == 0 && numel(c) == 40 && all(cellfun(@(x) isequal(x, logical([1 1 1 0])) && sum(x) == 3, c)) ...
        && s2 == 0 && sum(st.l) == 3 && isequal(st.l, logical([1 1 1 0])), ['logicals inside a 40-element cell and a struct' tag]);
  hostile(13 + 100 * enc);
  [p, np, s] = vexa(707);
  check(s == 0 && islogical(p) && issparse(p) && isequal(p, sparse(logical(eye(3)))) && full(sum(p(:))) == 3, ...
        ['a sparse logical with bytes 2, 255 and 7' tag]);
end
hostile(17);
[l, nl, s] = vexa(707);
check(s == 0 && islogical(l) && sum(l) == 3 && isequal(l(1:4), logical([1 1 1 0])), ...
      'a 40000-element logical with bytes 2, 255 and 7 sent in place');
vexa(600, 0); vexa(702, int32(17), 1, 1); vexa(800, peer, 34);
vexa(600, 0); vexa(702, int32(11), 1, 1); vexa(800, peer, 34);
[l1, ~, s1] = vexa(2001, peer, 35, 30);
[l2, ~, s2] = vexa(2002, peer, 35, 5, 30);
check(s1 == 0 && s2 == 0 && sum(l1) == 3 && isequal(l1, l2{1}) && islogical(l2{1}), ...
      'the same logicals through 2001 and 2002');
% The same through vexa_recv (2005), and a refused block through it: its
% error, and the next message still comes.
vexa(600, 0); vexa(702, int32(17), 1, 1); vexa(800, peer, 34);
l3 = vexa_recv(peer, 35, 30);
vexa(600, 0); vexa(702, int32(1), 1, 1); vexa(800, peer, 34);
err = [];
try, evalc('vexa_recv(peer, 35, 30);'); catch err, end
vexa(600, 0); vexa(702, int32(17), 1, 1); vexa(800, peer, 34);
l4 = vexa_recv(peer, 35, 30);
check(isequal(l3, l1) && islogical(l3) && ~isempty(err) && strcmp(err.identifier, 'vexa:badMessage') && isequal(l4, l1), ...
      'vexa_recv of the peer''s blocks: decoded, refused as vexa:badMessage, decoded again');
% Cells nested 200 deep, each announcing 600000 elements, in 8 MB: every
% level must fit in the bytes the levels around it have not promised, so the
% block is refused without the receiver growing (it grew by about 1 GB).
hostile(14);
fid = fopen('/proc/self/clear_refs', 'w'); fputs(fid, '5'); fclose(fid);  % the peak restarts here
before = str2double(regexp(fileread('/proc/self/status'), 'VmHWM:\s+(\d+)', 'tokens', 'once'){1});
out = evalc('[a, n, s] = vexa(707);');
peak = str2double(regexp(fileread('/proc/self/status'), 'VmHWM:\s+(\d+)', 'tokens', 'once'){1});
printf('200 levels of 600000 announced elements: the receiver grew by %d kB\n', peak - before);
check(s == -100 && isempty(a) && ~isempty(strfind(out, 'dims larger than the message')) && peak - before < 200e3, ...
      'cells nested 200 deep in 8 MB: refused, the receiver grows by less than 200 MB');
% Dims the interpreter cannot index are refused with the status; the block
% after them still decodes.
hostile(15);
out = evalc('[z, nz, s1] = vexa(707);');
[o, no, s2] = vexa(707);
check(s1 == -100 && isempty(z) && ~isempty(strfind(out, '2^31 elements or more')), ...
      'a first dimension 0 and 99999 of 2^31 - 1: refused with the status, no error of the interpreter');
check(s2 == 0 && strcmp(no, 'o') && isa(o, 'double') && size(o, 1) == 0 && numel(o) == 0, ...
      'then 100000 dims of 0 and 1 decode as an empty double');
% Stored zeros are squeezed out: sparse values as the interpreter makes them.
hostile(16);
[p, np, s1] = vexa(707); [q, nq, s2] = vexa(707);
check(s1 == 0 && nnz(p) == 2 && isequal(p, sparse(diag([5 0 6]))) && isequal(find(p)', [1 9]), ...
      'a sparse double storing 5, 0, 6 holds two elements');
check(s2 == 0 && nnz(q) == 1 && isequal(full(q), [0; 1+2i]) && iscomplex(q), ...
      'a complex sparse storing 0 and 1+2i holds one element');
k = 3; vexa(600, 0); vexa(706, {@(y) y * k, 3}, 'ok'); readback();
[f, nf, s1] = vexa(707);
check(s1 == 0 && f{1}(2) == 6 && f{2} == 3, 'a captured-value function handle still round trips after all that');
vexa(600, 0); vexa(800, peer, 99);
done_testing();
