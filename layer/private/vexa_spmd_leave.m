function err = vexa_spmd_leave (err)
  ## A rank's end of its block, in the block's context before the worker
  ## leaves it: a collective's message that came and was never taken means
  ## the ranks called different collectives, which ended on both sides
  ## without a wait (one rank's broadcast, another's gather): unless the
  ## rank failed (ERR, a 1-by-1 cell, holds its error), that becomes its
  ## error, vexa:blockMismatch, instead of an output computed from the wrong
  ## values. Whatever else came for the block is dropped (the caller's words
  ## after the rank returned), and the worker is out of the block.
  s = vexa_spmd_state ("get");
  [~, name, status, from] = vexa (2001, -1, s.collective_tag, 0);
  rank = find (s.tids == from, 1);
  if (status == 0 && isempty (err{1}) && ! isempty (rank))
    err = {struct("message", sprintf (["rank %d returned, but rank %d had sent it a message of %s, which it " ...
                                       "never took; call the same collectives, in the same order and with " ...
                                       "the same roots, on every rank"], s.rank, rank, name), ...
                  "identifier", "vexa:blockMismatch")};
  endif
  while (vexa (808, -1, -1) > 0)
  endwhile
  vexa_spmd_state ("leave");
endfunction
