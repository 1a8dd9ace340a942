function s = vexa_map_read (s)
  ## The outputs of the results map S has taken, into its record, once their
  ## workers have more to do: large arrays a worker lent are read now (it
  ## keeps its last two results), while it works on its next items, all in
  ## one read. What it printed is shown here, and the item time is measured.
  DENIED = -8;                          # PvmDenied
  taken = s.taken;
  s.taken = {};
  borrowing = find (cellfun (@(t) isfield (t{1}, "lent") && ! isfield (t{1}, "unborrowed"), taken));
  if (! isempty (borrowing))
    [outs, statuses] = vexa_lend ("in_many", cellfun (@(t) {t{1}.out, t{1}.lent, t{2}}, taken(borrowing), ...
                                                      "UniformOutput", false));
  endif
  for r = 1:numel (taken)
    [m, src, per] = taken{r}{:};
    ids = m.ids(:)';
    s.waiting(ids) = false;
    ## Arrays the worker could not read here, or this side there: the
    ## items again, with every array in the messages.
    status = 0;
    if (isfield (m, "unborrowed"))
      status = m.unborrowed;
    elseif (isfield (m, "lent"))
      b = find (borrowing == r);
      m.out = outs{b};
      m = rmfield (m, "lent");
      status = statuses(b);
    endif
    if (! (isnumeric (status) && isscalar (status) && status == 0))   # isequal costs 40 us a result
      if (s.lend)                       # once free of a try: nothing is lent from now on
        s.queue = [{ids}, s.queue];
      else
        [s.queue, s.tries, s.rec] = vexa_map_retry (ids, false, s.opts, s.queue, s.tries, s.rec);
      endif
      s.lend = false;
      if (isequal (status, DENIED)), vexa_lend ("refused"); endif
      continue;
    endif
    if (! s.opts.UniformOutput && isfield (m, "scalars"))
      ## Cells they will be: made now, while the workers work, not all at the end.
      m.out = vexa_scalar_columns ("cells", m.scalars);
      m = rmfield (m, "scalars");
    endif
    s.rec = vexa_map_record ("outputs", s.rec, m, src);
    if (! isempty (m.txt))
      fputs (stdout, m.txt);
    endif
    if (! isempty (per))
      s.item_time = merge (isempty (s.item_time), per, (s.item_time + per) / 2);
    endif
  endfor
endfunction
