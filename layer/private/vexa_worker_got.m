function out = vexa_worker_got (op, varargin)
  ## What each worker of the pool has got ahead of its tasks, as vexa_ship
  ## keeps it: the caller's path and folder (env), the keys of its functions
  ## (fun, the last used first; the workers keep these alone), the ids of its constants (consts) and the keys of
  ## its attached files (files). Forgotten with the pool (vexa_pool).
  ##   got = vexa_worker_got ("get", tid)
  ##   vexa_worker_got ("set", tid, got)
  ##   tids = vexa_worker_got ("free", ids)   the workers that got any of these
  ##                                          constants, which are forgotten,
  ##                                          with the functions that captured them
  ##   vexa_worker_got ("reset")
  persistent tids got;
  if (isempty (tids) || strcmp (op, "reset"))
    mlock ();
    tids = zeros (0, 1);
    got = {};
  endif
  switch (op)
    case "get"
      k = find (tids == varargin{1}, 1);
      out = struct ("env", "", "fun", {{}}, "consts", {{}}, "files", {{}});
      if (! isempty (k))
        out = got{k};
      endif
    case "set"
      k = find (tids == varargin{1}, 1);
      if (isempty (k))
        k = numel (tids) + 1;
        tids(k, 1) = varargin{1};
      endif
      got{k, 1} = varargin{2};
    case "free"
      ids = varargin{1};
      holders = cellfun (@(g) any (ismember (ids, g.consts)), got);
      for k = find (holders)(:)'
        got{k}.consts = setdiff (got{k}.consts, ids);
        got{k}.fun(vexa_constants ("users", got{k}.fun, ids)) = [];
      endfor
      out = tids(holders);
  endswitch
endfunction
