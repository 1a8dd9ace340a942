function vexa_worker_follow (m)
  ## At a new call: the caller's path and folder, sent whenever they changed,
  ## and the named function's file read again, should it have been edited
  ## (a worker has no prompt, at which Octave would look for edited files).
  if (isfield (m, "env") && isstruct (m.env))
    path (m.env.path);
    if (isfolder (m.env.pwd))
      cd (m.env.pwd);
    endif
  endif
  rehash ();
  if (is_function_handle (m.fun))
    name = func2str (m.fun);
    if (! isempty (name) && name(1) != "@" && ! isempty (which (name)))
      clear (name);
    endif
  endif
endfunction
