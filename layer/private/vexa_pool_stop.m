function [state, status] = vexa_pool_stop (state)
  ## The pool closed: the workers of its start that have not joined yet
  ## ended by their pids, every other worker told to leave, and their exit
  ## reports taken (5 s at most). STATUS: negative when the daemon is gone,
  ## which ends the wait at once; the pool is empty either way.
  P = vexa_protocol ();
  caller = vexa (112, state.context);
  status = 0;
  if (! isempty (state.pending))
    p = state.pending;
    [joined, ~, ~, status] = vexa_pool_joining (p, false);
    left = p.tids(! joined);
    if (status >= 0)
      status = vexa_pool_end_starting (left);
    endif
    state = vexa_pool_left (state, [], left);
    vexa_remove_folder (p.errdir);
    state.pending = [];
  endif
  tids = state.tids;
  for t = tids'
    vexa (2000, t, P.STOP, []);
  endfor
  state = vexa_pool_left (state, [], tids);
  if (status >= 0)
    [state, status] = vexa_pool_release (state);
  endif
  waiting = tic ();
  while (! isempty (tids) && toc (waiting) < 5 && status >= 0)
    buf = vexa (809, -1, P.EXITED, 0, 100000);
    status = min (buf, 0);
    if (buf > 0)
      tids(tids == vexa_pool_report (buf)) = [];
    endif
  endwhile
  for k = 1:1000 * (status >= 0)          # the reports still queued (a flood of strays: bounded)
    if (vexa (808, -1, P.EXITED) <= 0)
      break;
    endif
  endfor
  vexa (112, caller);
endfunction
