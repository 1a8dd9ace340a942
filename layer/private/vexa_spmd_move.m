function x = vexa_spmd_move (x, from, to, label, s)
  ## A value of rank FROM handed to rank TO (every rank calls it; only
  ## those two do anything): X on TO, unchanged elsewhere. LABEL names the
  ## collective, S is the block's state.
  if (from == to)
    return;
  elseif (s.rank == from)
    vexa_spmd_wire ("send", to, x, label, s);
    x = [];
  elseif (s.rank == to)
    x = vexa_spmd_wire ("recv", from, [], label, s);
  endif
endfunction
