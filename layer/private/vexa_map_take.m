function s = vexa_map_take (s)
  ## The results that have come to map S, all in one call (so that none
  ## waiting here has its item taken for one over its time), each checked
  ## before use; its worker is free again, and its outputs are read later
  ## (vexa_map_read), once the worker has its next items. A late result of
  ## a worker a map replaced, or of an earlier call, is let go (named when
  ## Verbose); anything else unusable is dropped with a warning
  ## (vexa:strayMessage). A daemon gone raises vexa:noDaemon.
  P = vexa_protocol ();
  [results, ~, status, srcs] = vexa (2002, -1, P.RESULT, s.n, merge (any (s.joining), 0.002, 0.25));
  if (status < 0)
    vexa_lost_daemon (status, "vexa_cellfun");
  endif
  for r = 1:numel (results)
    m = results{r};
    src = srcs(r);
    w = find (s.workers == src, 1);
    why = "";
    if (isempty (w))
      if (any (s.former == src))
        why = sprintf ("a late result of t%x, a worker replaced in this call, was let go", src);
      elseif (vexa_map_former ("has", src))
        why = sprintf ("a late result of t%x, a worker of an earlier call since stopped, was let go", src);
      endif
      if (! isempty (why))
        if (s.opts.Verbose), printf ("vexa_cellfun: %s\n", why); endif
        continue;
      endif
    endif
    why = vexa_map_check (m, s.call, s.n, s.nout, s.held, w, src, true);
    if (! isempty (why))
      if (! strcmp (why, "earlier call"))   # a worker's result of a call that has ended
        warning ("vexa:strayMessage", "vexa_cellfun: a result %s was dropped", why);
      endif
      continue;
    endif
    ids = m.ids(:)';
    per = [];
    if (! s.timed && ! isfield (m, "unborrowed"))   # its whole chunk, in this time
      per = vexa_item_time (m, (toc (s.started) - s.since(w, 1)) / numel (ids));
    endif
    if (! isfield (m, "unborrowed") && ! isfield (m, "lent") && ! isempty (m.err))
      ## Its errors are as good as read: the first failing item is known now.
      s.rec.bad = min ([s.rec.bad, ids(! cellfun ("isempty", m.err(:)'))]);
    endif
    s.taken{end + 1} = {m, src, per};
    s.waiting(ids) = true;
    if (numel (ids) == numel (s.held{w}))   # its whole share (checked: distinct items it holds)
      s.held{w} = [];
    else
      s.held{w} = s.held{w}(! vexa_in (s.held{w}, ids));
    endif
    s.since(w, 1) = toc (s.started);        # its next item starts now
    s.item_came(ids) = s.since(w, 1);
    if (isempty (s.held{w}))
      vexa_worker_doing ("clear", src);
    endif
  endfor
endfunction
