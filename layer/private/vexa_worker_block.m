function vexa_worker_block (m, parent)
  ## One rank of a block of vexa_spmd run on a worker of the pool: the
  ## function runs in the block's context, with the block's state for the
  ## functions called inside; the result goes back in the pool's. Called
  ## for effect (m.effect), the function gives an output only if it returns
  ## one ([] else); an error keeps its own frames (vexa_worker_stack).
  pool = vexa (112, m.spmd.context);
  route = vexa (200, 1);
  vexa (201, 1, 3);                       # PvmRouteDirect: rank to rank, not through the daemons
  vexa_spmd_state ("enter", rmfield (m.spmd, "context"));
  out = cell (1, 1);
  err = {[]};
  txt = "";
  call = "out{1} = m.fun (m.args{:});";
  if (isfield (m, "effect") && isequal (m.effect, true))
    call = "ans = [];\nm.fun (m.args{:});\nout{1} = ans;";   # ans is set only by a function that returns a value
  endif
  try
    txt = evalc (call);
  catch e
    err = {struct("message", e.message, "identifier", e.identifier, "stack", vexa_worker_stack (e.stack))};
  end_try_catch
  err = vexa_spmd_leave (err);             # a collective never taken: the ranks called different ones
  vexa (201, 1, route);
  vexa (112, pool);
  vexa_worker_result (m, parent, 0, m.ids, out, err, {txt}, 0);
endfunction
