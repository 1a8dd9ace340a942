function vexa_worker_lent (out)
  ## The outputs of the last two results lent to the caller, kept unchanged
  ## until it has read them: the caller reads a result while this worker
  ## works on the items after it, and reads it before it sends any more.
  ## Without OUT, none are kept any longer.
  persistent kept = {{}, {}};
  if (nargin == 0)
    kept = {{}, {}};
  else
    kept = {kept{2}, out};
  endif
endfunction
