function v = soak_value(seed)
  % A random array of a random class and size, the same for the same seed
  % in every process: the receiver rebuilds what the sender must have sent.
  rand('twister', seed);
  kinds = {'double', 'single', 'int8', 'uint8', 'int16', 'uint16', 'int32', 'uint32', 'int64', 'uint64', ...
           'logical', 'char', 'complex', 'sparse', 'cell', 'struct'};
  kind = kinds{1 + floor(rand() * numel(kinds))};
  n = floor(10 ^ (rand() * 6));              % 1 to 1e6 elements: up to 8 MB of doubles
  switch kind
    case {'double', 'single'}
      v = cast(rand(n, 1) * 1e6 - 5e5, kind);
    case {'int8', 'uint8', 'int16', 'uint16', 'int32', 'uint32', 'int64', 'uint64'}
      v = cast(floor(rand(1, n) * double(intmax(kind))), kind);
    case 'logical'
      v = rand(2, ceil(n / 2)) > 0.5;
    case 'char'
      v = char(32 + floor(rand(1, min(n, 1e5)) * 90));
    case 'complex'
      v = complex(rand(n, 1), rand(n, 1));
    case 'sparse'
      m = ceil(sqrt(n)) + 1;
      v = sprand(m, m, 0.01);
    case 'cell'
      v = num2cell(rand(1, min(n, 500)));
    case 'struct'
      v = struct('a', num2cell(rand(1, min(n, 200))), 'b', 'text');
  end
end
