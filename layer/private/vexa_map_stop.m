function vexa_map_stop (s)
  ## However map S ends (done, an error raised in it or in the caller's
  ## first failing item, Ctrl-C), no worker goes on with its items: each
  ## worker that holds some, or was being sent some, is killed and dropped
  ## from the pool, so that the next call neither waits for it nor counts
  ## its time. Its late results are let go (vexa_map_former).
  busy = ! cellfun ("isempty", s.held);
  if (s.sending > 0 && s.sending <= numel (busy))
    busy(s.sending) = true;
  endif
  stopped = s.workers(busy & s.workers != 0);
  vexa_worker_leftovers ("kill", stopped);   # statuses only, also with the daemon gone
  for tid = stopped(:)'
    vexa_pool ("drop", tid);
  endfor
  vexa_map_former ("add", stopped);
endfunction
