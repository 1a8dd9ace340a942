function [joined, ended, late, status] = vexa_pool_joining (p, wait)
  ## Which workers of start P (the pool's start not waited for, its ids
  ## those not seen joined yet) have joined and which have ended, as this
  ## host's daemon shows them; with WAIT, once none is starting. LATE: the
  ## start's time is over. Ctrl-C ends the wait, and the start stays as it
  ## was. STATUS: the task list's, negative when the daemon is gone (the
  ## wait ends then).
  DEADLINE = 120;                        # seconds, as a spawn waits
  PVM_NO_TASK = -31;
  PVM_SYS_ERR = -14;
  do
    [status, ~, ids, ~, ~, flags] = vexa (405, vexa (406, vexa (400)));
    joined = false (size (p.tids));
    ended = false (size (p.tids));
    if (status >= 0)
      for k = 1:numel (p.tids)              # ismember: 0.13 ms a look, while workers start
        at = find (ids == p.tids(k), 1);
        if (isempty (at))
          ended(k) = vexa (402, p.tids(k)) == PVM_NO_TASK;
        else
          joined(k) = bitand (flags(at), 4) != 0;   # connected to its daemon
        endif
      endfor
    endif
    late = toc (p.since) > DEADLINE;
    if (! wait || all (joined | ended) || late || status == PVM_SYS_ERR)
      return;
    endif
    pause (0.002);
  until (false)
endfunction
