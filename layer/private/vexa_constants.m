function varargout = vexa_constants (op, varargin)
  ## Constants of vexa_constant among the arguments of items, at any depth of
  ## cells and structures: a constant is the structure {Value, VexaConstant,
  ## VexaGuard}; it travels as the stub {VexaConstant} alone, its value once
  ## to each worker, and its guard never (it stays with the caller).
  ##   tf = vexa_constants ("is", v)
  ##   [args, ids, values] = vexa_constants ("strip", args)   the stubs in place
  ##   [args, changed, used] = vexa_constants ("restore", args, ids, values)
  ##                                              the values back (USED: their ids)
  ##   v = vexa_constants ("unguard", v)           V with its constants' guards left out
  ##   tf = vexa_constants ("users", keys, ids)   which function keys (vexa_fun_key)
  ##                                              name a constant of IDS
  switch (op)
    case "is"
      v = varargin{1};
      varargout{1} = isstruct (v) && isscalar (v) && isfield (v, "VexaConstant") && ischar (v.VexaConstant);
    case "strip"
      [args, found] = walk (varargin{1}, @strip_one, struct ("ids", {{}}, "values", {{}}));
      varargout = {args, found.ids, found.values};
    case "restore"
      [args, ids, values] = varargin{:};
      [varargout{1}, acc, varargout{2}] = walk (args, @restore_one, struct ("ids", {ids}, "values", {values}, "used", {{}}));
      varargout{3} = acc.used;
    case "unguard"                        # a value to send as it is: the guards stay here
      varargout{1} = walk (varargin{1}, @unguard_one, []);
    case "users"
      [keys, ids] = varargin{:};
      tf = false (size (keys));
      for j = 1:numel (ids)
        tf |= ! cellfun ("isempty", strfind (strcat (keys, "|"), ["=constant:" ids{j} "|"]));
      endfor
      varargout{1} = tf;
  endswitch
endfunction

## V with each constant (or stub) in it, at any depth, given to ONE; the
## quick tests first, as most items hold neither cells nor structures.
function [v, acc, changed] = walk (v, one, acc)
  changed = false;
  if (isstruct (v))
    if (isscalar (v) && isfield (v, "VexaConstant"))
      [v, acc, changed] = one (v, acc);
      return;
    endif
    c = struct2cell (v);
    inner = find (cellfun ("isclass", c, "struct") | cellfun ("isclass", c, "cell"));
    for j = inner(:)'
      [c{j}, acc, now] = walk (c{j}, one, acc);
      changed = changed || now;
    endfor
    if (changed)
      v = reshape (cell2struct (c, fieldnames (v), 1), size (v));
    endif
  elseif (iscell (v))
    for j = find (cellfun ("isclass", v, "struct") | cellfun ("isclass", v, "cell"))(:)'
      [v{j}, acc, now] = walk (v{j}, one, acc);
      changed = changed || now;
    endfor
  endif
endfunction

function [v, acc, changed] = strip_one (v, acc)
  changed = isfield (v, "Value");
  if (changed)
    if (! any (strcmp (acc.ids, v.VexaConstant)))
      acc.ids{end + 1} = v.VexaConstant;
      acc.values{end + 1} = v.Value;
    endif
    v = struct ("VexaConstant", v.VexaConstant);
  endif
endfunction

function [v, acc, changed] = restore_one (v, acc)
  changed = ! isfield (v, "Value") && numfields (v) == 1;
  if (changed)
    j = find (strcmp (acc.ids, v.VexaConstant), 1);
    if (isempty (j))
      error ("vexa:badMessage", "constant %s never reached this worker", v.VexaConstant);
    endif
    acc.used{end + 1} = v.VexaConstant;
    v = struct ("Value", {acc.values{j}}, "VexaConstant", v.VexaConstant);
  endif
endfunction

function [v, acc, changed] = unguard_one (v, acc)
  changed = isfield (v, "VexaGuard");
  if (changed)
    v = rmfield (v, "VexaGuard");
  endif
endfunction
