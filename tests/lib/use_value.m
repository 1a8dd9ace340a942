function n = use_value(v)
  % Reads every element of a decoded value the way a program would (sums,
  % sparse arithmetic, walking cells and structures, calling handles), so a
  % value that arrived corrupt fails here rather than later. Returns how many
  % elements were read.
  n = 0;
  if iscell(v)
    for k = 1:numel(v), n += use_value(v{k}); end
  elseif isstruct(v)
    f = fieldnames(v);
    for k = 1:numel(v)
      for j = 1:numel(f), n += use_value(v(k).(f{j})); end
    end
  elseif is_function_handle(v)
    n = numel(func2str(v));
  elseif issparse(v)
    % Only what the nonzeros and the columns bound: the rows may be 2^31.
    w = v + v;
    c = sum(w, 1);
    [i, j] = find(w);
    if any(i < 1 | i > rows(v) | j < 1 | j > columns(v)) || nnz(c) > nnz(v)
      error('use_value: a sparse array with indices out of range');
    end
    n = nnz(v) + nnz(c);
  elseif isnumeric(v) || islogical(v) || ischar(v)
    s = sum(double(v(:)));
    n = numel(v) + 0 * s;
  end
end
