function rec = vexa_map_kept (fun, args, n, nout, opts)
  ## A map with a checkpoint file (opts.Checkpoint): the outcomes the file
  ## keeps are taken as they are, the map runs only the other items, whose
  ## outcomes are added to the file as they come (vexa_map_hooks), and REC,
  ## the record of the whole call, holds both. The file names its call: the
  ## function's text and what it captures, the inputs, and what else changes
  ## results (the number of outputs, the seed, a call for effect).
  inputs = vexa_scalar_columns ("of", args);   # the same inputs, packed at once when they are scalars
  if (isempty (inputs)), inputs = args; endif
  call = {fun, inputs, nout, opts.Seed, opts.ForEffect};   # the function as its text and what it captures
  cp = vexa_checkpoint ("open", opts.Checkpoint, vexa_checkpoint ("digest", vexa_canonical (call)), n, nout);
  closing = onCleanup (@() fclose (cp.fid));
  missing = find (! cp.kept);
  rec = vexa_map_record ("new", n);
  kept = find (cp.kept)';
  if (! isempty (kept))
    rec = vexa_map_record ("outputs", rec, struct ("ids", kept, "out", {cp.out(kept, :)}, "err", {cp.err(kept)}), 0);
  endif
  if (isempty (missing))
    return;                               # all kept: no worker is asked
  endif
  opts.Keep = struct ("cp", cp, "index", missing);
  sub = vexa_map_run (fun, args(missing, :), numel (missing), nout, opts);
  in_chunks = false (numel (missing), 1);
  for r = 1:numel (sub.chunks)
    m = sub.chunks{r};
    in_chunks(m.ids) = true;
    m.ids = missing(m.ids);
    rec = vexa_map_record ("outputs", rec, m, sub.from(r));
  endfor
  for k = find (sub.done & ! in_chunks)'    # failed on this side
    rec = vexa_map_record ("failed", rec, missing(k), sub.err{k}.identifier, sub.err{k}.message);
  endfor
endfunction
