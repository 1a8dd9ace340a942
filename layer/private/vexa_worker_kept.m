function kept = vexa_worker_kept (kept, tag, m)
  ## What a worker of the pool keeps of what came ahead of its tasks
  ## (vexa_ship): the functions, the constants they captured put back in
  ## them, until the caller tells which to forget (it alone decides which a
  ## worker holds); the constants' values; the attached files, written once
  ## the caller's path is here; and, told of constants the caller let go,
  ## those dropped with the functions that captured them.
  P = vexa_protocol ();
  switch (tag)
    case P.FILES
      kept.pending = m;
    case P.FUN
      if (! (isfield (m, "key") && ischar (m.key) && isrow (m.key) && isfield (m, "fun") && is_function_handle (m.fun)))
        error ("vexa:badMessage", "a function shipped ahead came without its key or function");
      endif
      try
        [fun, used] = restored (m.fun, kept.const_ids, kept.const_values);
      catch e                             # kept all the same: its items say why, as the caller counts on it
        why = e.message;
        fun = @(varargin) error ("vexa:badMessage", "vexa_cellfun: the function could not be made on this worker: %s", why);
        used = {};
      end_try_catch
      rest = kept.funs(! strcmp ({kept.funs.key}, m.key));
      kept.funs = [struct("key", m.key, "fun", fun, "consts", {used}), reshape(rest, 1, [])];
      kept.shipped += 1;
    case P.CONSTANT
      kept.const_ids{end + 1} = m.id;
      kept.const_values{end + 1} = m.value;
      kept.shipped += 1;
    case P.FREE
      if (isfield (m, "funs") && iscellstr (m.funs))   # the caller keeps fewer: these go
        kept.funs(ismember ({kept.funs.key}, m.funs)) = [];
      endif
      if (isfield (m, "ids") && iscellstr (m.ids))
        gone = ismember (kept.const_ids, m.ids);
        kept.const_ids(gone) = [];
        kept.const_values(gone) = [];
        holds = arrayfun (@(f) any (ismember (f.consts, m.ids)), kept.funs);
        kept.funs(holds) = [];
      endif
  endswitch
endfunction

## A function whose captured constants came as stubs, made anew over their
## values (which came ahead of it); USED: the ids of those constants.
function [fun, used] = restored (fun, ids, values)
  used = {};
  info = functions (fun);
  if (! strcmp (info.type, "anonymous") || isempty (info.workspace))
    return;
  endif
  ws = info.workspace{1};
  [captured, changed, used] = vexa_constants ("restore", struct2cell (ws), ids, values);
  if (changed)
    fun = vexa_rebind (func2str (fun), cell2struct (captured, fieldnames (ws), 1));
  endif
endfunction
