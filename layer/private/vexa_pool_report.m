function tid = vexa_pool_report (buf)
  ## The task an exit report, the active receive buffer BUF, says ended; 0
  ## for a stray. Only a daemon's notification counts: its source is a
  ## daemon's id (vexa_from_daemon), which no task can send as. Anything
  ## else with the report's tag (any task of the virtual machine can send in
  ## the pool's context, a plain number) is dropped. The report holds one
  ## task id, a single int.
  tid = 0;
  [s, bytes, ~, src] = vexa (606, buf);
  if (s < 0 || ! vexa_from_daemon (src) || bytes != 4)
    return;
  endif
  [s, t] = vexa (705, 1, 1);
  if (s == 0 && isscalar (t) && t > 0)
    tid = t;
  endif
endfunction
