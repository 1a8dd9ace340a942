% The exact items of array blocks, and blocks as a peer with 4-byte sizes sends them.
vexa(400);
vexa(201, 3, 0);

function w = words_of_value(v, name)
  vexa(600, 0); vexa(706, v, name); readback(); w = buffer_words();
end
function w = words_of_items(items)
  vexa(600, 0); pack_items(items); readback(); w = buffer_words();
end
% Which bits of each word an item list defines: byte items leave the pad
% bytes of their last word to the library.
function m = item_mask(items)
  parts = cell(rows(items), 1);
  for k = 1:rows(items)
    [kind, v] = items{k, :};
    switch kind
      case {'int', 'ushort', 'float'}, parts{k} = repmat(2^32 - 1, numel(v), 1);
      case {'word', 'double'}, parts{k} = repmat(2^32 - 1, 2 * numel(v), 1);
      case {'bytes', 'str'}
        n = numel(v) + strcmp(kind, 'str');
        last = mod(n, 4);
        words = repmat(2^32 - 1, ceil(n / 4), 1);
        if last, words(end) = 2^32 - 2^(32 - 8 * last); end
        if strcmp(kind, 'str'), words = [2^32 - 1; words]; end
        parts{k} = words;
    end
  end
  m = vertcat(zeros(0, 1), parts{:});
end
function same = same_words(a, b, mask)
  u = @(x) uint32(mod(x, 2^32));
  same = numel(a) == numel(b) && numel(a) == numel(mask) && isequal(bitand(u(a), uint32(mask)), bitand(u(b), uint32(mask)));
end

empty_name = {'int', 1; 'bytes', 0};
cases = {
  '1-by-2 double', [1 2], 'a', {'int', 2; 'bytes', [double('a') 0]; 'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [1 2]; 'int', 0; 'double', [1 2]};
  '0-by-0 double', [], '', [empty_name; {'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [0 0]; 'int', 0; 'double', []}];
  'cell holding a char', {'hi'}, 'c', {'int', 2; 'bytes', [99 0]; 'int', 1; 'int', 1; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; ...
       'int', 1; 'bytes', 0; 'int', 1; 'int', 4; 'int', 0; 'int', 0; 'int', 2; 'word', [1 2]; 'int', 0; 'ushort', double('hi')};
  '2-by-1 struct, fields A then B', struct('A', {1; 2}, 'B', {'x'; 'y'}), 's', ...
      [{'int', 2; 'bytes', [115 0]; 'int', 1; 'int', 2; 'int', 0; 'int', 2; 'word', [2 1]; 'int', 0; 'int', 2; 'str', 'A'; 'str', 'B'}; ...
       empty_name; {'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'double', 1}; ...
       empty_name; {'int', 1; 'int', 4; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'ushort', double('x')}; ...
       empty_name; {'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'double', 2}; ...
       empty_name; {'int', 1; 'int', 4; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'ushort', double('y')}];
  'sparse 3-by-3', sparse([1 3], [1 2], [5 6], 3, 3), 'p', {'int', 2; 'bytes', [112 0]; 'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [3 3]; ...
       'int', 1; 'int', 2; 'word', [0 2]; 'word', [0 1 2 2]; 'double', [5 6]};
  'complex single', single([1+2i 3-4i]), 'z', {'int', 2; 'bytes', [122 0]; 'int', 1; 'int', 7; 'int', 0; 'int', 1; 'int', 2; 'word', [1 2]; 'int', 0; ...
       'float', [1 3]; 'float', [2 -4]};
  'sparse logical', sparse(logical([1 0; 0 1])), 'l', {'int', 2; 'bytes', [108 0]; 'int', 1; 'int', 3; 'int', 0; 'int', 0; 'int', 2; 'word', [2 2]; ...
       'int', 1; 'int', 2; 'word', [0 1]; 'word', [0 1 2]; 'bytes', [1 1]};
  'int16 row', int16([-1 2]), 'i', {'int', 2; 'bytes', [105 0]; 'int', 1; 'int', 10; 'int', 0; 'int', 0; 'int', 2; 'word', [1 2]; 'int', 0; 'int', [-1 2]};
};
for k = 1:rows(cases)
  [label, v, name, items] = cases{k, :};
  check(same_words(words_of_value(v, name), words_of_items(items), item_mask(items)), ['wire items: ' label]);
end
% A cell element that holds nothing ends at ClassId -1 (Octave code cannot make
% one, but a peer can send one): it comes back as an empty place.
vexa(600, 0);
pack_items({'int', 2; 'bytes', [101 0]; 'int', 1; 'int', 1; 'int', 0; 'int', 2; 'word', [1 2]; 'int', 0; ...
            'int', 1; 'bytes', 0; 'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'double', 7; ...
            'int', 1; 'bytes', 0; 'int', 1; 'int', -1});
readback();
[a, n, s] = vexa(707);
check(s == 0 && iscell(a) && isequal(size(a), [1 2]) && a{1} == 7 && isempty(a{2}), 'an empty cell element (ClassId -1) decodes');
vexa(600, 0); pack_items({'int', 1; 'bytes', 0; 'int', 1; 'int', -1}); readback();
[a, n, s] = vexa(707);
check(s == 0 && isempty(a), 'a top-level block with no array gives status 0');
% A function handle: ClassId 16, File Flag 1, then the image in 16384-byte blocks.
w = words_of_value(@(x) x + 1, 'f');
% The name word holds 'f', its zero and two pad bytes the library leaves unset.
w(2) = floor(mod(w(2), 2^32) / 2^16);
head = [2; 102 * 256; 1; 16; 1];
nbytes = w(6);
blocks = [repmat(16384, 1, floor(nbytes / 16384)), mod(nbytes, 16384)(mod(nbytes, 16384) > 0)];
check(isequal(w(1:5), head) && w(7) == 16384 && w(8) == numel(blocks) && numel(w) == 8 + sum(ceil(blocks / 4)), ...
      sprintf('wire items: function handle (an image of %d bytes)', nbytes));

% Items of more than the 64 KB the packer gathers for the library at a time,
% and runs of small ones longer than that, are the library's own words
% (shorts sign-extended, unsigned ones too as pvm_pkushort does, bytes
% padded), in fragments of any size. In fragments of a size that is no
% whole number of words the library pads a run of bytes at the end of the
% fragment it ends in: a large byte item there is its own layout.
head = @(name, classId, v) {'int', 2; 'bytes', [double(name) 0]; 'int', 1; 'int', classId; 'int', 0; 'int', 0; ...
                            'int', 2; 'word', size(v); 'int', 0};
text = char(mod(0:19999, 95) + 32);
large = {
  'int16 with negatives', int16(-10000:9999), 10, 'int', @double;
  'uint16 to 65535', uint16(mod((0:19999) * 3277, 65536)), 11, 'int', @(v) double(typecast(v, 'int16'));
  'char', text, 4, 'ushort', @double;
  'double', rand(1, 10000) - 0.5, 6, 'double', @double;
  'single', single(rand(1, 20000) - 0.5), 7, 'float', @double;
  'int32', int32(-10000:9999) * 7, 12, 'int', @double;
  'int64 with negatives', int64(-5000:4999) * 2^40, 14, 'word', @double;
  'uint8 of odd length', uint8(mod(1:70001, 256)), 9, 'bytes', @double;
};
frag = vexa(200, 10);
for bytes = [301 4096]
  vexa(201, 10, bytes);
  for k = 1:rows(large)
    [label, v, classId, kind, as] = large{k, :};
    if strcmp(kind, 'bytes') && mod(bytes, 4), continue; end
    items = [head('b', classId, v); {kind, as(v)}];
    check(same_words(words_of_value(v, 'b'), words_of_items(items), item_mask(items)), ...
          sprintf('wire items in fragments of %d bytes: %s', bytes, label));
  end
  n = 800;   % 90 KB of items
  element = [empty_name; {'int', 1; 'int', 4; 'int', 0; 'int', 0; 'int', 2; 'word', [1 3]; 'int', 0; 'ushort', double('xyz')}; ...
             empty_name; {'int', 1; 'int', 8; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'bytes', 3}];
  items = [{'int', 2; 'bytes', [99 0]; 'int', 1; 'int', 1; 'int', 0; 'int', 2; 'word', [2 n]; 'int', 0}; repmat(element, n, 1)];
  v = repmat({'xyz'; int8(3)}, 1, n);
  check(same_words(words_of_value(v, 'c'), words_of_items(items), item_mask(items)), ...
        sprintf('wire items in fragments of %d bytes: a cell of %d small elements', bytes, 2 * n));
end
vexa(201, 10, frag);
% The fragment size changed between two arrays of one buffer: the second,
% packed under whole-word fragments again, still gives the library's words.
x = (1:2000) / 7;
xitems = [head('a', 6, x); {'double', x}];
vexa(600, 0); vexa(201, 10, 301); vexa(706, x, 'a'); vexa(201, 10, frag); vexa(706, v, 'c'); readback();
check(same_words(buffer_words(), [words_of_items(xitems); words_of_items(items)], [item_mask(xitems); item_mask(items)]), ...
      'wire items of an array packed after fragments of 301 bytes');
% A buffer made with 601, or holding more than whole arrays, gets the same
% words, handed to the library another way.
for k = 1:rows(large)
  [label, v, classId, kind, as] = large{k, :};
  mask = item_mask([head('b', classId, v); {kind, as(v)}]);
  want = words_of_value(v, 'b');
  b = vexa(601, 0); before = vexa(604, b); vexa(706, v, 'b'); readback(); made = buffer_words();
  vexa(604, before); vexa(607, b);
  vexa(600, 0); vexa(702, int32(5), 1, 1); vexa(706, v, 'b'); readback(); after_int = buffer_words();
  check(same_words(made, want, mask) && same_words(after_int, [5; want], [2^32 - 1; mask]), ...
        ['wire items after 601, and after an int: ' label]);
end

% LongType 0 (4-byte sizes and indices) and any other value (low 32 bits).
peer = {
  'double', [1 2; 3 4], {'int', 2; 'bytes', [120 0]; 'int', 0; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'int', [2 2]; 'int', 0; 'double', [1 3 2 4]};
  'sparse', sparse([1 3], [1 2], [5 6], 3, 3), {'int', 2; 'bytes', [120 0]; 'int', 0; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'int', [3 3]; ...
      'int', 1; 'int', 2; 'int', [0 2]; 'int', [0 1 2 2]; 'double', [5 6]};
  'cell', {int8(3)}, {'int', 2; 'bytes', [120 0]; 'int', 0; 'int', 1; 'int', 0; 'int', 2; 'int', [1 1]; 'int', 0; ...
      'int', 1; 'bytes', 0; 'int', 0; 'int', 8; 'int', 0; 'int', 0; 'int', 2; 'int', [1 1]; 'int', 0; 'bytes', 3};
  'LongType 7', zeros(2, 3), {'int', 2; 'bytes', [120 0]; 'int', 7; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [2 + 2^40, 3 + 2^33]; 'int', 0; 'double', zeros(1, 6)};
};
for k = 1:rows(peer)
  [label, v, items] = peer{k, :};
  vexa(600, 0); pack_items(items); readback();
  [a, n, s] = vexa(707);
  check(s == 0 && strcmp(n, 'x') && same_array(a, v), ['peer block decodes: ' label]);
end
done_testing();
