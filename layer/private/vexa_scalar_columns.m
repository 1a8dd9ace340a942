function out = vexa_scalar_columns (op, varargin)
  ## A cell of scalars as one array a column: items' arguments and results
  ## that are all real, full scalars of a built-in class (numeric, logical,
  ## char), one class a column, travel so (a cell costs some hundred times
  ## more to pack and to take apart) and are made cells again on arrival.
  ##   cols = vexa_scalar_columns ("of", c)     C's columns as column arrays,
  ##                                            or {} when C is not all so
  ##   tf = vexa_scalar_columns ("valid", cols, n, ncol)   NCOL such arrays of
  ##                                            N elements each
  ##   c = vexa_scalar_columns ("cells", cols)  the N-by-NCOL cell again
  BUILT_IN = {"double", "single", "logical", "char", "int8", "uint8", "int16", "uint16", ...
              "int32", "uint32", "int64", "uint64"};
  switch (op)
    case "of"
      c = varargin{1};
      out = {};
      if (isempty (c) || ! all (cellfun ("prodofsize", c(:)) == 1) || ! all (cellfun ("isreal", c(:))))
        return;
      endif
      cols = cell (1, columns (c));
      for j = 1:columns (c)
        col = c(:, j);
        if (! (any (strcmp (class (col{1}), BUILT_IN)) && all (cellfun ("isclass", col, class (col{1})))))
          return;
        endif
        cols{j} = [col{:}](:);
        if (issparse (cols{j}))         # sparse scalars stay as they are
          return;
        endif
      endfor
      out = cols;
    case "valid"
      [cols, n, ncol] = varargin{:};
      out = iscell (cols) && numel (cols) == ncol;
      for j = 1:ncol
        if (! out), break; endif
        x = cols{j};
        out = any (strcmp (class (x), BUILT_IN)) && isreal (x) && ! issparse (x) && numel (x) == n;
      endfor
    case "cells"
      cols = varargin{1};
      out = cell (numel (cols{1}), numel (cols));
      for j = 1:numel (cols)
        out(:, j) = num2cell (cols{j}(:));
      endfor
  endswitch
endfunction
