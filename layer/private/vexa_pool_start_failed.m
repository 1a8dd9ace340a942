function vexa_pool_start_failed (p)
  ## Not one worker of start P (vexa_pool_settle's FAILED; nothing when
  ## empty) joined, and all have ended (or were ended, P.late: not there in
  ## time): vexa:spawnFailed says why, and the start's folder goes.
  if (isempty (p))
    return;
  endif
  removed = onCleanup (@() vexa_remove_folder (p.errdir));   # once its error is read
  if (p.late)
    error ("vexa:spawnFailed", "vexa_spawn: a worker on this virtual machine failed: it had not joined after %d s", ...
           round (toc (p.since)));
  endif
  vexa_spawn_failed (p.errdir, "", 0, "", 0, p.octave, p.boot);
endfunction
