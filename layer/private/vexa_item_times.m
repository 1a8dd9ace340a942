function t = vexa_item_times (key, t)
  ## The item time an earlier map of the same function (by its key) last
  ## measured, so that the next map sizes its first chunks from it rather
  ## than from a first round of small ones:
  ##   t = vexa_item_times (key)      [] when none is known
  ##   vexa_item_times (key, t)       remember T for KEY
  ## Keys of one call alone (a closure that cannot be told cheaply) are not
  ## kept, and the table starts afresh beyond MOST keys.
  MOST = 256;
  persistent keys times;                # a table of plain arrays: a containers.Map costs 0.1 ms a look
  if (isempty (keys))
    keys = {}; times = [];
  endif
  if (strncmp (key, "call ", 5))
    t = [];
    return;
  endif
  k = find (strcmp (keys, key), 1);
  if (nargin > 1)
    if (isempty (k))
      if (numel (keys) >= MOST)
        keys = {}; times = [];
      endif
      k = numel (keys) + 1;
      keys{k} = key;
    endif
    times(k) = t;
  elseif (! isempty (k))
    t = times(k);
  else
    t = [];
  endif
endfunction
