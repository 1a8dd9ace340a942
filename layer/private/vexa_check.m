function status = vexa_check (status, what, id)
  ## Raises an error with identifier ID (default vexa:failed) when STATUS is
  ## negative, naming WHAT failed and the PVM error it gave.
  if (nargin < 3)
    id = "vexa:failed";
  endif
  if (status < 0)
    [name, text] = vexa_strerror (status);
    error (id, "%s failed: %s (%s, %d)", what, text, name, status);
  endif
endfunction
