function status = vexa_check (status, what, id)
  ## Raises an error with identifier ID (default vexa:failed) when STATUS is
  ## negative, naming WHAT failed and the PVM error it gave; vexa:noDaemon,
  ## saying what to do, when that is because no virtual machine runs.
  if (nargin < 3)
    id = "vexa:failed";
  endif
  if (status < 0)
    if (! vexa_member ())
      error ("vexa:noDaemon", "%s failed: no virtual machine runs here; call vexa_start () first", what);
    endif
    [name, text] = vexa_strerror (status);
    error (id, "%s failed: %s (%s, %d)", what, text, name, status);
  endif
endfunction
