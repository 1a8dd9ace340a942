function [state, joined, status, failed] = vexa_pool_settle (state, wait)
  ## The workers of the pool's start not waited for (PENDING) seen joined
  ## now (with WAIT, once none is starting). One that ended before it joined
  ## stays listed until its exit is reported, so that a map drops it as any
  ## worker that ended; those not there in time are ended, as failed. When
  ## not one of the start ever joined and all have ended, the start is over
  ## and FAILED holds it (with LATE, whether it ran out of time), for
  ## vexa_pool_start_failed to say why once the state is kept. STATUS:
  ## negative when the daemon is gone.
  joined = zeros (0, 1);
  status = 0;
  failed = [];
  if (isempty (state.pending))
    return;
  endif
  p = state.pending;
  [now_joined, ended, late, status] = vexa_pool_joining (p, wait);
  if (status < 0)
    return;
  endif
  if (late)                               # not there by now: ended, as failed
    status = vexa_pool_end_starting (p.tids(! now_joined & ! ended));
    ended = ! now_joined;
  endif
  p.joined = p.joined || any (now_joined);
  if (all (ended) && ! p.joined)
    state.pending = [];
    state.tids = state.tids(! vexa_in (state.tids, p.tids));
    failed = p;
    failed.late = late;
    return;
  endif
  joined = p.tids(now_joined);
  p.tids = p.tids(! now_joined & ! ended);
  if (isempty (p.tids))
    state.pending = [];
    vexa_remove_folder (p.errdir);       # there when one failed
  else
    state.pending = p;
  endif
endfunction
