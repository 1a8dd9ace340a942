function t = vexa_item_times (key, t)
  ## The item time an earlier map of the same function (by its key) last
  ## measured, so that the next map sizes its first chunks from it rather
  ## than from a first round of small ones:
  ##   t = vexa_item_times (key)      [] when none is known
  ##   vexa_item_times (key, t)       remember T for KEY
  ## Keys of one call alone (a closure that cannot be told cheaply) are not
  ## kept, and the table starts afresh beyond MOST keys.
  MOST = 256;
  persistent times;
  if (isempty (times))
    times = containers.Map ();
  endif
  if (strncmp (key, "call ", 5))
    t = [];
  elseif (nargin > 1)
    if (times.Count >= MOST && ! isKey (times, key))
      times = containers.Map ();
    endif
    times(key) = t;
  elseif (isKey (times, key))
    t = times(key);
  else
    t = [];
  endif
endfunction
