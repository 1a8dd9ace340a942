function s = vexa_map_hooks (s, ending)
  ## What map S does with outcomes as they arrive, from its record alone:
  ## each new item's outputs handed to opts.OnResult (FUN (INDEX, OUTPUTS...),
  ## in the caller; its error becomes a warning, vexa:callbackFailed, and stops
  ## nothing), and every new outcome (outputs, or the function's error) added
  ## to the checkpoint file (S.keep), written at least every second and when the
  ## map ENDING. Indices are the caller's: S.keep.index maps the items of a
  ## map that runs only what a checkpoint lacks back to the call's own.
  if (! isempty (s.opts.OnResult))
    for r = s.called + 1:numel (s.rec.chunks)
      m = s.rec.chunks{r};
      [outs, errs] = outcomes (m, s.nout);
      for k = find (cellfun ("isempty", errs))'
        call_back (s.opts.OnResult, original (s, m.ids(k)), outs(k, :));
      endfor
    endfor
    s.called = numel (s.rec.chunks);
  endif
  if (isempty (s.keep))
    return;
  endif
  for r = s.kept_chunks + 1:numel (s.rec.chunks)
    m = s.rec.chunks{r};
    if (isfield (m, "scalars") && isempty (m.err))   # kept as they came: columns pack at once
      s.keep.cp = vexa_checkpoint ("add_columns", s.keep.cp, original (s, m.ids(:)), m.scalars);
    else
      ## An error of this run's own (a worker lost, an item over its time, a
      ## message that could not go) is no outcome of the item: it runs again.
      [outs, errs] = outcomes (m, s.nout);
      own = cellfun (@(e) ! isempty (e) && any (strcmp (e.identifier, {"vexa:timeout", "vexa:workerDied", ...
                                                 "vexa:noDaemon", "vexa:badMessage", "vexa:sendFailed"})), errs);
      ids = m.ids(:);
      if (any (! own))
        s.keep.cp = vexa_checkpoint ("add", s.keep.cp, original (s, ids(! own)), outs(! own, :), errs(! own));
      endif
    endif
  endfor
  s.kept_chunks = numel (s.rec.chunks);
  if (ending)
    s.keep.cp = vexa_checkpoint ("flush", s.keep.cp);
  endif
endfunction

function k = original (s, ids)
  k = ids;
  if (! isempty (s.keep))
    k = s.keep.index(ids);
  endif
endfunction

## The outputs (an item a row) and errors ([] for none) of result M.
function [outs, errs] = outcomes (m, nout)
  if (isfield (m, "scalars"))
    outs = vexa_scalar_columns ("cells", m.scalars);
  else
    outs = m.out;
  endif
  outs = reshape (outs, numel (m.ids), nout);
  if (isempty (m.err))
    errs = cell (numel (m.ids), 1);
  else
    errs = m.err(:);
  endif
endfunction

function call_back (fun, index, outs)
  warning ("off", "backtrace", "local");   # the layer's frames say nothing of the callback
  try
    fun (index, outs{:});
  catch e
    warning ("vexa:callbackFailed", "vexa_cellfun: OnResult failed for item %d (the map goes on): %s", index, e.message);
  end_try_catch
endfunction
