function s = vexa_pool_fresh (old = [])
  ## A pool with no workers (vexa_pool's state); what OLD's start not waited
  ## for left goes. The fields: TIDS the workers listed (joined, busy, or
  ## starting), PENDING the start not waited for, LEFT the abandoned ones,
  ## TOLD those told to leave after that, SUSPECT the suspect hosts, CONTEXT
  ## the pool's PVM context, DAEMON and OWNER whose pool it is, and the
  ## record of workers that left: GONE (the last 256), COUNT (how many ever)
  ## and SEEN (how many of them each consumer has been told of), and EXITED
  ## the exit reports' tag, looked for at every turn of a map.
  if (isstruct (old) && ! isempty (old.pending))
    vexa_remove_folder (old.pending.errdir);
  endif
  vexa_worker_got ("reset");
  s = struct ("tids", zeros (0, 1), "left", zeros (0, 1), "told", zeros (0, 1), "suspect", zeros (1, 0), ...
              "context", [], "daemon", "", "owner", 0, "pending", [], ...
              "gone", zeros (0, 1), "count", 0, "seen", struct (), "exited", vexa_protocol ().EXITED);
endfunction
