function f = vexa_futures_check (f)
  ## The futures' workers that left the pool, whoever took their exit report
  ## (the pool's list is the truth: a map, a block or the pool's growth may
  ## have taken it), and futures over their time, whose worker is killed
  ## (one on another host is left, and its host suspect, as the map does);
  ## their futures through the retry rule (vexa_futures_lost).
  SIGCONT = 18;                           # a stopped worker takes the kill too
  vexa_pool ("exited", "futures");        # the reports waiting: the pool's list as it is now
  live = vexa_pool ("list");
  running = find (f.state == 1);
  w = f.worker(running);
  gone = ! vexa_in (w, live);
  over = false (size (running));
  if (f.timed)
    over = ! gone & toc (f.clock) - f.sent(running) > f.timeout(running);
  endif
  f.workers = f.workers(vexa_in (f.workers, live));
  if (! any (gone | over))
    return;
  endif
  here = vexa (406, vexa (400));
  for t = unique (w(over))
    host = vexa (406, t);
    if (host == here)
      vexa (304, t);
      vexa (500, t, SIGCONT);
    else
      vexa_pool ("suspect", host);
      vexa_pool ("abandon", t);
    endif
    vexa_pool ("drop", t);
  endfor
  f.workers = f.workers(! vexa_in (f.workers, w(over)));
  f = vexa_futures_lost (f, running(gone | over), over(gone | over));
  f.idle = 1;                             # workers to replace
endfunction
