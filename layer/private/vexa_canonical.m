function v = vexa_canonical (v)
  ## VALUE with every function handle in it written as its text and what it
  ## captures (a named function: its name and a digest of its file), for a
  ## digest of it: a handle's packed image differs from one packing to the next.
  if (is_function_handle (v))
    text = "";
    name = func2str (v);
    if (name(1) != "@")                   # a named function: what its file says now
      where = which (name);
      if (exist (where, "file") == 2)
        text = hash ("md5", fileread (where));
      endif
    endif
    v = {"function handle", name, text, vexa_canonical(captured (v))};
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
%! assert (c{2}(1).f{3}, "");                      # a built-in: no file
%! d = vexa_canonical (@fileparts);                 # a function file: what it says
%! assert (d{3}, hash ("md5", fileread (which ("fileparts"))));
%! assert (c{2}(2).f, 2);
