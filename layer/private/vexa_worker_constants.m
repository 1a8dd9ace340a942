function fun = vexa_worker_constants (fun, ids, values)
  ## A function whose captured constants came as stubs, made anew over their
  ## values (which came ahead of it).
  info = functions (fun);
  if (! strcmp (info.type, "anonymous") || isempty (info.workspace))
    return;
  endif
  ws = info.workspace{1};
  stubs = false;
  for name = fieldnames (ws)'
    v = ws.(name{1});
    if (isstruct (v) && isscalar (v) && isfield (v, "VexaConstant") && ! isfield (v, "Value"))
      j = find (strcmp (ids, v.VexaConstant), 1);
      if (! isempty (j))
        ws.(name{1}) = struct ("Value", {values{j}}, "VexaConstant", v.VexaConstant);
        stubs = true;
      endif
    endif
  endfor
  if (stubs)
    fun = vexa_rebind (func2str (fun), ws);
  endif
endfunction
