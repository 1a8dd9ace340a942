function restore = vexa_pool_session ()
  ## What the pool's users (the map, futures, SPMD blocks) do first: the
  ## virtual machine joined or started, TEMP made sure of, the library's own
  ## error reports off and the pool's context current, the caller's kept for
  ## the tasks (vexa_user_context). RESTORE (an onCleanup) gives the caller's
  ## context and option back, whatever happens.
  if (! vexa_member ())
    vexa_start ();
  endif
  vexa_temp_dir ();
  autoerr = vexa (200, 3);
  vexa (201, 3, 0);
  caller = vexa_pool ("enter");
  outer = vexa_user_context ();
  if (caller != vexa (111))               # not a call inside a call: the caller's own context
    vexa_user_context (caller);
  endif
  restore = onCleanup (@() leave (caller, autoerr, outer));
endfunction

function leave (caller, autoerr, outer)
  vexa_user_context (outer);
  vexa_pool ("leave", caller);
  vexa (201, 3, autoerr);
endfunction
