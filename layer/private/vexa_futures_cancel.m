function f = vexa_futures_cancel (f, k)
  ## Futures K of the futures' table F cancelled: the workers of running
  ## ones are killed (and replaced later); the others sent with them are
  ## queued again, no try lost.
  for w = unique (f.worker(k(f.state(k) == 1)))
    vexa (304, w);
    vexa (500, w, 18);                   # SIGCONT: a stopped worker takes the kill too
    vexa_pool ("drop", w);
    f.workers(f.workers == w) = [];
    mates = find (f.state == 1 & f.worker == w);
    f.state(mates) = 0; f.worker(mates) = 0;
  endfor
  f = vexa_future_ended (f, k, 4, {}, struct ("message", "vexa_fetch: the future was cancelled", "identifier", "vexa:cancelled"));
endfunction
