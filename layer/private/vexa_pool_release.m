function [state, status] = vexa_pool_release (state)
  ## The abandoned workers (LEFT) whose hosts are still listed told to
  ## leave; they are heard of again when they exit (TOLD). STATUS: the host
  ## table's (negative: no daemon; nobody is told then).
  status = 0;
  if (isempty (state.left))
    return;                               # most calls: the host table is not asked for
  endif
  [status, nhosts, ~, hosts] = vexa (404);
  if (status >= 0)
    left = state.left;
    left = left(vexa_in (arrayfun (@(t) vexa (406, t), left), hosts(1:nhosts)));
    for t = left'
      vexa (2000, t, vexa_protocol ().STOP, []);
    endfor
    state.told = [state.told; left];
  endif
  state.left = zeros (0, 1);
endfunction
