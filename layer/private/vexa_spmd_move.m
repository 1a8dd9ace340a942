function x = vexa_spmd_move (x, from, to)
  ## A value of rank FROM handed to rank TO (every rank calls it; only
  ## those two do anything): X on TO, unchanged elsewhere.
  s = vexa_spmd_state ("get");
  tag = vexa_spmd_state ("next_tag");
  if (from == to)
    return;
  elseif (s.rank == from)
    vexa_spmd_wire ("send", to, x, tag);
    x = [];
  elseif (s.rank == to)
    x = vexa_spmd_wire ("recv", from, [], tag);
  endif
endfunction
