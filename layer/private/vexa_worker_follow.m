function vexa_worker_follow (m)
  ## At a new call: the caller's path and folder, sent whenever they changed,
  ## and the functions' files read again, should they have been edited (a
  ## worker has no prompt, after which Octave would look for edited files).
  ## Setting the path reads every folder on it again (some 30 ms): not when
  ## it is the one this worker has, as at its first call, which comes with
  ## the path its boot already set.
  if (isfield (m, "env") && isstruct (m.env))
    if (! strcmp (path (), m.env.path))
      path (m.env.path);
    endif
    if (! strcmp (pwd (), m.env.pwd) && isfolder (m.env.pwd))
      cd (m.env.pwd);
    endif
  endif
  ## Only what was edited is read again, as after a prompt: a function
  ## that was not keeps its persistent variables between calls.
  vexa (2006);
endfunction
