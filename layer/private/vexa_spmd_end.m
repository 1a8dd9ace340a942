function vexa_spmd_end (workers, done, block)
  ## The ranks of a block still running (those not DONE) told the block is
  ## over, in the block's context BLOCK, where they wait: a rank waiting in
  ## a collective or a receive ends its part within a second and its worker
  ## stays in the pool. One that has not answered after GRACE seconds (it
  ## computes, hangs, or was stopped) is killed and dropped from the pool
  ## (the next call starts another); a stopped one is woken to take the
  ## kill, and one still there a second later is ended with SIGKILL.
  ## Runs inside the pool's context. Without a daemon there is nothing to
  ## tell: the workers end with it.
  P = vexa_protocol ();
  GRACE = 3;
  SIGKILL = 9;
  SIGCONT = 18;
  running = find (! done(:))';
  if (isempty (running))
    return;
  endif
  pool = vexa (112, block);
  status = 0;
  for k = running
    status = min (status, vexa (2000, workers(k), P.ABORT, []));
  endfor
  vexa (112, pool);
  if (status == -14)
    return;                              # PvmSysErr: the daemon is gone
  endif
  waiting = tic ();
  while (! isempty (running) && toc (waiting) < GRACE)
    [~, ~, status, srcs] = vexa (2002, -1, P.SPMD, numel (workers), 0.25);
    if (status < 0)
      return;
    endif
    gone = [srcs(:); vexa_pool("exited", "spmd")];
    running = running(! vexa_in (workers(running), gone));
  endwhile
  if (isempty (running))
    return;
  endif
  tids = workers(running);
  for t = tids(:)'
    vexa (304, t);
    vexa (500, t, SIGCONT);
  endfor
  waiting = tic ();
  while (! isempty (tids) && toc (waiting) < 1)
    tids = tids(! vexa_in (tids, vexa_pool ("exited", "spmd")));   # reported ended: dropped there
    if (! isempty (tids)), pause (0.02); endif
  endwhile
  for t = tids(:)'
    vexa_pool ("drop", t);
    vexa (500, t, SIGKILL);
  endfor
endfunction
