function v = vexa_canonical (v)
  ## VALUE with every function handle in it written as its text and what it
  ## captures, for a digest of it: a handle's packed image differs from one
  ## packing to the next.
  if (is_function_handle (v))
    v = {"function handle", func2str(v), vexa_canonical(captured (v))};
  elseif (iscell (v))                     # only what may hold a handle is looked into
    inner = cellfun ("isclass", v, "cell") | cellfun ("isclass", v, "struct") | cellfun ("isclass", v, "function_handle");
    if (any (inner(:)))
      v(inner) = cellfun (@vexa_canonical, v(inner), "UniformOutput", false);
    endif
  elseif (isstruct (v))
    names = fieldnames (v);
    for k = 1:numel (v)
      for j = 1:numel (names)
        v(k).(names{j}) = vexa_canonical (v(k).(names{j}));
      endfor
    endfor
  endif
endfunction

function c = captured (fun)
  c = {};
  info = functions (fun);
  if (isfield (info, "workspace") && ! isempty (info.workspace))
    c = info.workspace;
  endif
endfunction

%!test
%! s = struct ("f", {@sin, 2});
%! c = vexa_canonical ({@(x) x + 1, s});
%! assert (c{1}(1:2), {"function handle", "@(x) x + 1"});
%! assert (c{2}(1).f{2}, "sin");
%! assert (c{2}(2).f, 2);
