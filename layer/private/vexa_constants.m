function varargout = vexa_constants (op, varargin)
  ## Constants of vexa_constant among the arguments of items: a constant is
  ## the structure {Value, VexaConstant}; it travels as the stub
  ## {VexaConstant} alone, its value once to each worker.
  ##   tf = vexa_constants ("is", v)
  ##   [args, ids, values] = vexa_constants ("strip", args)   the stubs in place
  ##   args = vexa_constants ("restore", args, ids, values)   the values back
  switch (op)
    case "is"
      v = varargin{1};
      varargout{1} = isstruct (v) && isscalar (v) && isfield (v, "VexaConstant") && ischar (v.VexaConstant);
    case "strip"
      args = varargin{1};
      ids = {}; values = {};
      for k = find (cellfun ("isclass", args, "struct"))(:)'   # the quick test first: most items hold none
        v = args{k};
        if (isstruct (v) && isscalar (v) && isfield (v, "VexaConstant") && isfield (v, "Value"))
          if (! any (strcmp (ids, v.VexaConstant)))
            ids{end + 1} = v.VexaConstant;
            values{end + 1} = v.Value;
          endif
          args{k} = struct ("VexaConstant", v.VexaConstant);
        endif
      endfor
      varargout = {args, ids, values};
    case "restore"
      [args, ids, values] = varargin{:};
      for k = find (cellfun ("isclass", args, "struct"))(:)'
        v = args{k};
        if (isstruct (v) && isscalar (v) && isfield (v, "VexaConstant") && ! isfield (v, "Value"))
          j = find (strcmp (ids, v.VexaConstant), 1);
          if (isempty (j))
            error ("vexa:badMessage", "constant %s never reached this worker", v.VexaConstant);
          endif
          args{k} = struct ("Value", {values{j}}, "VexaConstant", v.VexaConstant);
        endif
      endfor
      varargout{1} = args;
  endswitch
endfunction
