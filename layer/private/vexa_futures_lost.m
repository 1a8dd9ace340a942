function f = vexa_futures_lost (f, ks, over)
  ## The futures' one retry rule, the map's: futures KS lost with their
  ## worker (it ended, or was killed where OVER: the future was over its
  ## time). A future lost with others sent in its message is queued again
  ## alone, so that one that kills its worker costs the others nothing; one
  ## lost alone after its Retries (1 by default) fails, with vexa:timeout
  ## where it was over its time, else vexa:workerDied. OVER "daemon": the
  ## virtual machine they ran on is gone, and they fail with vexa:noDaemon.
  if (ischar (over))
    f = vexa_future_ended (f, ks, 3, {}, struct ("message", ["vexa_fetch: the virtual machine's daemon was lost " ...
                                                             "before the future ended; call vexa_start () for a new one"], ...
                                                 "identifier", "vexa:noDaemon"));
    return;
  endif
  w = f.worker(ks);
  for j = 1:numel (ks)
    k = ks(j);
    f.lost(k) += 1;
    if (sum (w == w(j)) == 1 && f.lost(k) > f.retries(k))
      times = vexa_times (f.lost(k));
      if (over(j))
        err = struct ("message", sprintf ("vexa_fetch: the future took more than %g s, %s (its worker was killed each time)", ...
                                          f.timeout(k), times), "identifier", "vexa:timeout");
      else
        err = struct ("message", sprintf ("vexa_fetch: the future was lost with its worker %s (the worker ended while it ran)", ...
                                          times), "identifier", "vexa:workerDied");
      endif
      f = vexa_future_ended (f, k, 3, {}, err);
    else
      f.state(k) = 0; f.worker(k) = 0; f.solo(k) = true;
    endif
  endfor
endfunction

%!test
%! ## A message of three futures lost: all go again alone; then the first
%! ## and the third lost again, alone, and over its time: both fail.
%! f = vexa_futures_table ("grow", vexa_futures_table ("fresh"));
%! f.id(1:4) = 1:4; f.n = 4; f.state(1:4) = 1; f.worker(1:4) = [7 7 7 8]; f.timeout(1:4) = [Inf Inf 5 Inf];
%! f = vexa_futures_lost (f, 1:3, false (1, 3));
%! assert (f.state(1:4), [0 0 0 1]);
%! assert (f.solo(1:3), true (1, 3));
%! f.state(1:3) = 1; f.worker(1:3) = [9 10 11];
%! f = vexa_futures_lost (f, [1 3], [false true]);
%! assert (f.state(1:4), [3 1 3 1]);
%! assert (f.err{1}.identifier, "vexa:workerDied");
%! assert (f.err{3}.identifier, "vexa:timeout");
%! assert (f.err{3}.message, "vexa_fetch: the future took more than 5 s, twice (its worker was killed each time)");
%! ## Lost alone the first time: tried once more.
%! f = vexa_futures_lost (f, 4, false);
%! assert (f.state(4), 0);
%! ## Their machine lost: they fail, whatever their tries.
%! f = vexa_futures_lost (f, [2 4], "daemon");
%! assert (f.state(1:4), [3 3 3 3]);
%! assert (f.err{4}.identifier, "vexa:noDaemon");
