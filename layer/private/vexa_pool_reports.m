function [state, status] = vexa_pool_reports (state, buf)
  ## The exit reports waiting in the pool's context, taken and checked (see
  ## vexa_pool_report): a worker of the pool reported ended leaves its list
  ## (into the record of vexa_pool_left); one that was abandoned or told to
  ## leave clears its host of suspicion (the host answered after all, or was
  ## dropped). STATUS: the receive's, negative when it failed (PvmSysErr:
  ## the daemon is gone). BUF: what a first look for one gave, if made.
  if (nargin < 2)
    buf = vexa (808, -1, state.exited);
  endif
  MOST = 1000;                          # a call's share; a flood of strays waits for the next
  gone = zeros (0, 1);
  taken = 0;
  while (buf > 0)
    tid = vexa_pool_report (buf);
    if (tid > 0)
      gone(end + 1, 1) = tid;
    endif
    taken += 1;
    if (taken == MOST)
      break;
    endif
    buf = vexa (808, -1, state.exited);
  endwhile
  status = min (buf, 0);
  if (isempty (gone))
    return;
  endif
  vexa_worker_leftovers ("sweep");      # what ended workers left behind
  state = vexa_pool_left (state, [], gone);
  leaving = [state.left; state.told];
  heard = leaving(vexa_in (leaving, gone));
  if (! isempty (heard))
    state.suspect = setdiff (state.suspect, arrayfun (@(t) vexa (406, t), heard));
    state.left = state.left(! vexa_in (state.left, gone));
    state.told = state.told(! vexa_in (state.told, gone));
  endif
endfunction
