function vexa_worker_items (m, parent, tag)
  ## The items of task M run on a worker of the pool and their result sent
  ## to its caller PARENT under TAG: all in one message, or each at once
  ## (m.stream: timed one by one). The items run in the caller's context
  ## (m.context), so that what they send reaches its own receives; the
  ## pool's messages stay in the pool's. Called for effect (m.effect), an
  ## item gives an output only if its function returns one, as cellfun
  ## called with no output asks (vexa_no_output where it gives none). An
  ## item's error keeps its own frames (vexa_worker_stack).
  n = numel (m.ids);
  stream = isfield (m, "stream") && m.stream;
  out = cell (n, m.nout);
  err = cell (n, 1);
  if (isempty (m.args))
    m.args = cell (n, 0);                 # no inputs (an empty cell may arrive as 0-by-0)
  endif
  seeded = isfield (m, "seed") && ! isempty (m.seed);
  user = isfield (m, "context");
  ## What the items print is captured once for all of them (once each when
  ## their results go one by one): capturing is a cost of its own. The loop
  ## reads locals and sets one output plainly where it can: half the cost of
  ## a tiny item.
  f = m.fun; a = m.args;
  calls = {"f (a{k, :});", "out{k} = f (a{k, :});", "[out{k, :}] = f (a{k, :});"};
  call = calls{min (m.nout, 2) + 1};
  if (isfield (m, "effect") && isequal (m.effect, true))
    none = vexa_no_output ();
    call = "ans = none;\nf (a{k, :});\nout{k} = ans;";   # ans is set only by a function that returns a value
  endif
  item = [merge(seeded, "vexa_worker_seed ([m.seed(:)' m.ids(k)]);\n", "") ...
          "try\n" call "\n" ...
          "catch e\nerr{k} = struct ('message', e.message, 'identifier', e.identifier, 'stack', e.stack);\nend_try_catch\n"];
  if (stream)
    for k = 1:n
      working = tic ();
      if (user), pool = vexa (112, m.context); endif
      unwind_protect
        txt = evalc (item);
      unwind_protect_cleanup
        if (user), vexa (112, pool); endif
      end_unwind_protect
      err(k) = own_frames (err(k));
      vexa_worker_result (m, parent, tag, m.ids(k), out(k, :), err(k), {txt}, toc (working));
    endfor
  else
    working = tic ();
    if (user), pool = vexa (112, m.context); endif
    unwind_protect
      txt = evalc (["for k = 1:n\n" item "endfor\n"]);
    unwind_protect_cleanup
      if (user), vexa (112, pool); endif
    end_unwind_protect
    err = own_frames (err);
    vexa_worker_result (m, parent, tag, m.ids, out, err, {txt}, toc (working));
  endif
endfunction

## The errors ERR with the worker's own frames left out of their stacks.
function err = own_frames (err)
  for k = find (! cellfun ("isempty", err))(:)'
    err{k}.stack = vexa_worker_stack (err{k}.stack);
  endfor
endfunction
