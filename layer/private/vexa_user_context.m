function ctx = vexa_user_context (caller)
  ## The PVM context of the code that called the pool (a map, futures, a
  ## block) while the call runs in the pool's own (vexa_pool_session sets
  ## it): its tasks carry it, so that the user's code on a worker sends and
  ## receives in it, and what it sends reaches the caller's own receives.
  ## 0 (the base context) outside a call.
  ##   ctx = vexa_user_context ()
  ##   vexa_user_context (caller)   CALLER's context from now on
  persistent kept = 0;
  if (nargin > 0)
    kept = caller;
  endif
  ctx = kept;
endfunction
