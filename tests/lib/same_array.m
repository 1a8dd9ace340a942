function ok = same_array(a, b)
  % Equal in value, class, size, sparsity and complexity, element by element for containers.
  ok = strcmp(class(a), class(b)) && isequal(size(a), size(b)) && issparse(a) == issparse(b) ...
       && (~isnumeric(a) || iscomplex(a) == iscomplex(b));
  if ~ok, return; end
  if iscell(a)
    for k = 1:numel(a)
      ok = ok && same_array(a{k}, b{k});
    end
  elseif isstruct(a)
    ok = isequal(fieldnames(a), fieldnames(b));
    f = fieldnames(a);
    for k = 1:numel(a)
      for j = 1:numel(f)
        ok = ok && same_array(a(k).(f{j}), b(k).(f{j}));
      end
    end
  elseif is_function_handle(a)
    ok = strcmp(func2str(a), func2str(b));
  else
    ok = isequaln(a, b);
  end
end
