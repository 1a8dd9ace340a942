function restore = vexa_pool_session ()
  ## What the pool's users (the map, futures, SPMD blocks) do first: the
  ## virtual machine joined or started, TEMP made sure of, the library's own
  ## error reports off and the pool's context current. RESTORE (an
  ## onCleanup) gives the caller's context and option back, whatever happens.
  if (! vexa_member ())
    vexa_start ();
  endif
  vexa_temp_dir ();
  autoerr = vexa (200, 3);
  vexa (201, 3, 0);
  caller = vexa_pool ("enter");
  restore = onCleanup (@() leave (caller, autoerr));
endfunction

function leave (caller, autoerr)
  vexa_pool ("leave", caller);
  vexa (201, 3, autoerr);
endfunction
