function vexa_batch_finish (dir, record)
  ## RECORD (ok, outputs, error, finished, host, key) made the result of the
  ## job in DIR, unless another was written first, which stands. Its outcome
  ## (ok, finished) goes beside it, small, for the looks that need no
  ## outputs; after a crash between the two the result itself tells.
  if (vexa_batch_write ([dir "/result"], record, true))
    vexa_batch_write ([dir "/outcome"], struct ("ok", record.ok, "finished", record.finished), false);
  endif
endfunction
