function plan = vexa_exit_plan (how)
  ## What this Octave does with its virtual machine when it exits, as
  ## vexa_start set it: "halt" one it started (unless Persist), "leave" one it
  ## joined or keeps. vexa_at_exit reads it; it outlives `clear all`, as the
  ## registration with atexit does.
  ##   vexa_exit_plan ("halt" | "leave")   set (a halt planned stays planned)
  ##   plan = vexa_exit_plan ()            "" when vexa_start never ran
  persistent planned;
  if (isempty (planned))
    mlock ();
    planned = "";
  endif
  if (nargin > 0)
    if (! strcmp (planned, "halt"))
      planned = how;
    endif
    atexit ("vexa_at_exit", false);       # registered once, however often vexa_start runs
    atexit ("vexa_at_exit");
  endif
  plan = planned;
endfunction
