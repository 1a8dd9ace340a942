function pack_items(items)
  % Packs a hand-made run of items into the active send buffer, as the
  % library's default (XDR) encoding lays them out: every item is a run of
  % 4-byte words, so ints, bytes and shorts can all be written with 702.
  %   {'int', v}    pvm_pkint           {'word', v}   8-byte words (pvm_pkdouble of the bits)
  %   {'double', v} pvm_pkdouble        {'float', v}  pvm_pkfloat
  %   {'bytes', v}  pvm_pkbyte          {'str', s}    pvm_pkstr
  %   {'ushort', v} pvm_pkushort
  for k = 1:rows(items)
    [kind, v] = items{k, :};
    switch kind
      case {'int', 'ushort'}
        vexa(702, int32(v), numel(v), 1);
      case 'word'
        vexa(700, typecast(int64(v(:)'), 'double'), numel(v), 1);
      case 'double'
        vexa(700, double(v), numel(v), 1);
      case 'float'
        vexa(710, single(v), numel(v), 1);
      case 'bytes'
        vexa(702, bytes_as_words(uint8(v)), ceil(numel(v) / 4), 1);
      case 'str'
        b = [uint8(v) 0];
        vexa(702, int32(numel(b)), 1, 1);
        vexa(702, bytes_as_words(b), ceil(numel(b) / 4), 1);
    end
  end
end

function w = bytes_as_words(b)
  b = [double(b(:)') zeros(1, mod(-numel(b), 4))];
  w = reshape(b, 4, []);
  w = [2^24 2^16 2^8 1] * w;
  w(w >= 2^31) -= 2^32;
  w = int32(w);
end
