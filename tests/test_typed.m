% Message buffers and typed pack/unpack, read back in this process.
vexa(400);
vexa(201, 3, 0);

% Buffers.
b = vexa(600, 0);
check(b > 0 && vexa(602) == b, '600 then 602 give the same id');
b2 = vexa(601, 1);
check(b2 > 0 && b2 ~= b, '601 makes another buffer');
check(vexa(604, b2 + 0.9) == b, '604 returns the previous send buffer (2.9 reads as 2)');
check(vexa(602) == b2, '604 made the new one active');
check(vexa(604, -0.5) == b2 && vexa(602) == 0, '604 with -0.5 passes 0');
check(vexa(604, NaN) < 0, '604 with NaN passes INT_MIN, refused by the library');
vexa(604, b);
r0 = vexa(603);
check(vexa(605, b2) == r0 && vexa(603) == b2, '605 returns the previous receive buffer');
vexa(605, 0);
vexa(700, [1 2 3], 3, 1);
[s, bytes, tag, tid] = vexa(606, b);
check(s == 0 && bytes > 0, '606 gives the byte count');
[s, bytes, tag, tid] = vexa(606, 9999);
check(s < 0 && bytes == 0 && tag == 0 && tid == 0, '606 on a bad id: negative status, zeros in slots 2 to 4');
check(vexa(607, b2) == 0 && vexa(607, b2) < 0, '607 frees once');

% The conversion table: code, value, expected value after a round trip.
%   702 reads back with 705, 700 with 703, 710 with 711.
cases = {
  702, 2.9, 2;  702, -2.9, -2;  702, 1e10, -2147483648;  702, NaN, -2147483648;
  702, -Inf, -2147483648;  702, single(3.7), 3;  702, single(-1e20), -2147483648;
  702, uint8(200), 200;  702, int8(-5), -5;  702, uint16(65535), 65535;  702, int16(-32768), -32768;
  702, int32(-7), -7;  702, uint32(4000000000), 4000000000 - 2^32;
  702, int64(2^32 + 5), 5;  702, int64(-1), -1;  702, uint64(2^32 + 7), 7;
  700, uint32(4000000000), 4000000000;  700, int64(2^53 + 1), 2^53;  700, single(0.1), double(single(0.1));
  700, uint64(18446744073709551615), 2^64;  700, int8(-128), -128;  700, -0.25, -0.25;
  710, 0.1, double(single(0.1));  710, 1e39, Inf;  710, int32(16777217), 16777216;
  710, uint32(4294967295), 4294967296;  710, int64(-3), -3;  710, uint8(255), 255;
};
unpack_of = containers.Map({700, 702, 710}, {703, 705, 711});
for k = 1:rows(cases)
  [code, value, expected] = cases{k, :};
  vexa(600, 0);
  s = vexa(code, value, 1, 1);
  readback();
  [u, got] = vexa(unpack_of(code), 1, 1);
  check(s == 0 && u == 0 && isequal(got, expected), sprintf('%d of %s %s gives %.17g', code, class(value), num2str(double(value)), expected));
end

% Selection with nitem and stride.
vexa(600, 0);
check(vexa(700, 1:5, 3, 2) == 0, '700 nitem 3 stride 2');
readback();
[s, col] = vexa(703, 3, 1);
check(isequal(col, [1; 3; 5]), 'packs elements 1, 3 and 5');
vexa(600, 0); vexa(700, [10 20 30], 3, 1); readback();
[s, col] = vexa(703, 3, 2);
check(s == 0 && isequal(col, [10; 0; 20; 0; 30]), '703 stride 2 spreads the items with zeros between');
% A read that runs out of message part way gives zeros, not what the memory held.
vexa(600, 0); vexa(702, int32([1 2 3]), 3, 1); vexa(700, rand(1, 5e4), 5e4, 1); readback();
vexa(705, 3, 1); out = evalc('[s, col] = vexa(703, 5e4 + 1, 1);');
check(s < 0 && numel(col) == 5e4 + 1 && ~any(col), '703 stopped short by the end of the message: a column of zeros');
vexa(600, 0); vexa(702, int32([4 5 6]), 3, 1); readback();
[s, col] = vexa(705, 2, 2);
check(s == 0 && isequal(col, [4; 0; 5]), '705 stride 2');
for code = [700 702 710]
  name = {'vexa_pkdouble', 'vexa_pkint', 'vexa_pkfloat'}{(code == [700 702 710])};
  out = evalc('s = vexa(code, 1:5, 4, 2);');
  check(s == -2 && strcmp(out, sprintf('%s: not enough data values in input array\n', name)), sprintf('%d refuses a selection past the end', code));
  out = evalc('s = vexa(code, ''ab'', 3, 1);');
  check(s == -2 && ~isempty(strfind(out, 'not enough data values')), sprintf('%d: the count test comes before the class test', code));
  check(strcmp(error_of(@() vexa(code, 'abc', 3, 1)), sprintf('vexa: %s: non numeric input array', name)), sprintf('%d with char', code));
  check(strcmp(error_of(@() vexa(code, true(1, 3), 3, 1)), sprintf('vexa: %s: non numeric input array', name)), sprintf('%d with logical', code));
  check(strcmp(error_of(@() vexa(code, sparse([1 2 3]), 3, 1)), sprintf('vexa: vexa(%d): argument 2 (values) must be a full array, not sparse: use full()', code)), sprintf('%d refuses sparse', code));
  out = evalc('s = vexa(code, 1:5, 2, -2);');
  check(s == -2 && strcmp(out, sprintf('vexa(%d): argument 4 (stride) must be 0 or more where nitem is 2 or more\n', code)), ...
        sprintf('%d refuses a negative stride', code));
  vexa(600, 0);
  check(vexa(code, [], 0, 1) == 0, sprintf('%d with nitem 0 packs nothing', code));
end
for args = {{703, 0, 0, 'vexa_upkdouble: stride needs to be positive'}, {703, 0, 1, 'vexa_upkdouble: nitem needs to be positive'}, ...
            {705, 0, 0, 'vexa_upkint: nitem needs to be positive'}, {705, 1, 0, 'vexa_upkint: stride needs to be positive'}, ...
            {711, 0, 0, 'vexa_upkint: nitem needs to be positive'}, {711, 2, -1, 'vexa_upkint: stride needs to be positive'}, ...
            {703, 3, 2^30, 'vexa(703): argument 3 (stride) must be small enough that the nitem items span fewer than 2^31 elements'}, ...
            {705, 3, 2^30, 'vexa(705): argument 3 (stride) must be small enough that the nitem items span fewer than 2^31 elements'}, ...
            {711, 3, 2^30, 'vexa(711): argument 3 (stride) must be small enough that the nitem items span fewer than 2^31 elements'}}
  [code, nitem, stride, text] = args{1}{:};
  out = evalc('[s, col] = vexa(code, nitem, stride);');
  check(s == -2 && isempty(col) && strcmp(out, [text "\n"]), sprintf('%d refuses nitem %d stride %d', code, nitem, stride));
end

% Strings.
long = repmat('x', 1, 8192);
vexa(600, 0);
check(vexa(701, long) == 0 && vexa(701, '') == 0 && vexa(701, 'tail') == 0, '701 packs 8192 characters and the empty string');
readback();
[s1, t1] = vexa(704); [s2, t2] = vexa(704); [s3, t3] = vexa(704);
check(s1 == 0 && strcmp(t1, long) && s2 == 0 && isempty(t2) && strcmp(t3, 'tail'), '704 reads them back');
[s4, t4] = vexa(704);
check(s4 < 0 && ischar(t4) && isempty(t4), '704 past the end: negative status and an empty string');
out = evalc('msg = error_of(@() vexa(701, [long ''y'']));');
check(strcmp(out, sprintf('vexa_pkstr: strings must be less than 8192 chars\n')) && strcmp(msg, 'vexa: terminating'), '701 refuses 8193 characters');
check(strcmp(error_of(@() vexa(701, ['abc'; 'def'])), 'vexa: vexa_pkstr: only single string allowed'), '701 refuses two rows');
% A string longer than 8192 characters from another program: the length and bytes
% of a string item are an int and a byte run, which 702 can lay down here.
text = [repmat('abcd', 1, 2050)(1:end-1) char(0)];
words = reshape(double(text), 4, []);
vexa(600, 0);
vexa(702, numel(text), 1, 1);
vexa(702, [2^24 2^16 2^8 1] * words, numel(text) / 4, 1);
readback();
[s, got] = vexa(704);
check(s == 0 && strcmp(got, text(1:end-1)), '704 returns a string longer than 8192 characters whole');
done_testing();
