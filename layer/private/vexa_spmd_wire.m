function x = vexa_spmd_wire (op, rank, value, tag)
  ## Messages between the ranks of a block, in the block's own context:
  ##   vexa_spmd_wire ("send", rank, value, tag)
  ##   x = vexa_spmd_wire ("recv", rank, [], tag)
  ##   vexa_spmd_wire ("check")   raises vexa:aborted once the caller ended the block
  ## A receive waits in slices of a second and, between them, looks for the
  ## caller's word that the block is over (another rank failed), and asks
  ## whether the caller still runs: a block whose caller ended ends its ranks.
  s = vexa_spmd_state ("get");
  switch (op)
    case "send"
      status = vexa (2000, s.tids(rank), tag, value, "", s.encoding);
      if (status != 0)
        [~, text] = vexa_strerror (status);
        error ("vexa:sendFailed", "rank %d: sending to rank %d failed: %s", s.rank, rank, text);
      endif
      x = [];
    case "recv"
      while (true)
        [x, ~, status] = vexa (2001, s.tids(rank), tag, 1);
        if (status == 0)
          return;
        elseif (status < 0)
          [~, text] = vexa_strerror (status);
          error ("vexa:badMessage", "rank %d: a message from rank %d could not be read: %s", s.rank, rank, text);
        endif
        vexa_spmd_wire ("check");
      endwhile
    case "check"
      if (s.parent > 0 && vexa (807, s.parent, vexa_protocol ().ABORT) > 0)
        error ("vexa:aborted", "rank %d: the block was ended by the caller (another rank failed)", s.rank);
      endif
      if (s.parent > 0 && vexa (402, s.parent) < 0)
        exit (1);                          # the caller is gone: so is its block
      endif
      x = [];
  endswitch
endfunction
