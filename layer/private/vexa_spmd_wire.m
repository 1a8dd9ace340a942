function x = vexa_spmd_wire (op, rank, value, label, s)
  ## Messages between the ranks of a block, in the block's own context:
  ##   vexa_spmd_wire ("send", rank, value, label[, s])
  ##   x = vexa_spmd_wire ("recv", rank, [], label[, s])
  ##   gone = vexa_spmd_wire ("check")   raises vexa:aborted once the caller
  ##                   ended the block; GONE: the ranks the caller said returned
  ## LABEL names a collective and its round (vexa_spmd_state "next"); its
  ## messages carry it as their array name, so a rank that takes one of
  ## another collective or round says so (vexa:blockMismatch) instead of
  ## reading the wrong value or waiting for ever. An empty LABEL: the
  ## user's own values (vexa_rank_send), under a tag of their own.
  ## A receive waits in slices of a second and, between them, looks for the
  ## caller's word that the block is over (another rank failed) or that the
  ## rank it waits for has returned (vexa:blockIncomplete: it never sends),
  ## tells the caller which rank it waits for, in which collective (and once
  ## its wait is over, that it is), so that the caller sees ranks that wait
  ## for each other, and asks whether the caller still runs: a block whose
  ## caller ended ends its ranks. S: the block's state, when the caller has it at hand.
  if (nargin < 5)
    s = vexa_spmd_state ("get");
  endif
  switch (op)
    case "send"
      tag = s.collective_tag;
      if (isempty (label)), tag = s.rank_tag; endif
      status = vexa (2000, s.tids(rank), tag, value, label, s.encoding);
      if (status != 0)
        vexa_lost_daemon (status, "vexa_spmd");
        [~, text] = vexa_strerror (status);
        error ("vexa:sendFailed", "sending to rank %d failed: %s", rank, text);
      endif
      x = [];
    case "recv"
      tag = s.collective_tag;
      if (isempty (label)), tag = s.rank_tag; endif
      told = false;                        # the caller was told what this rank waits for
      while (true)
        [x, name, status] = vexa (2001, s.tids(rank), tag, 1);
        if (status == 1)
          what = label;
          if (isempty (label)), what = "vexa_rank_recv"; endif
          if (any (vexa_spmd_wire ("check") == rank))
            [x, name, status] = vexa (2001, s.tids(rank), tag, 0.25);   # what it sent before it returned
            if (status == 1)
              error ("vexa:blockIncomplete", ["rank %d returned while rank %d waits for it in %s; call the " ...
                                              "same collectives on every rank, and return from none that " ...
                                              "another rank still needs"], rank, s.rank, what);
            endif
          else
            told = tell_waiting (s, rank, what);
          endif
        endif
        if (status == 0)
          if (told), tell_waiting (s, 0, ""); endif
          if (! (isempty (label) || strcmp (name, label)))
            error ("vexa:blockMismatch", ["rank %d is in %s, but rank %d sent it a message of %s; call " ...
                                          "the same collectives, in the same order and with the same " ...
                                          "roots, on every rank"], s.rank, label, rank, name);
          endif
          return;
        elseif (status < 0)
          vexa_lost_daemon (status, "vexa_spmd");
          [~, text] = vexa_strerror (status);
          error ("vexa:badMessage", "a message from rank %d could not be read: %s", rank, text);
        endif
      endwhile
    case "check"
      if (s.parent > 0 && vexa (807, s.parent, s.abort_tag) > 0)
        error ("vexa:aborted", "rank %d: the block was ended by the caller (another rank failed)", s.rank);
      endif
      if (s.parent > 0)
        [said, ~, status] = vexa (2001, s.parent, s.returned_tag, 0);
        while (status == 0)               # each word names every rank returned so far
          if (isstruct (said) && isscalar (said) && all (isfield (said, {"key", "ranks"})) ...
              && isequal (said.key, s.key) && isnumeric (said.ranks) && isreal (said.ranks) ...
              && all (vexa_in (said.ranks(:), 1:s.size)))
            s = vexa_spmd_state ("returned", said.ranks(:)');
          endif
          [said, ~, status] = vexa (2001, s.parent, s.returned_tag, 0);
        endwhile
      endif
      if (s.parent > 0 && vexa (402, s.parent) < 0)
        exit (1);                          # the caller is gone: so is its block
      endif
      x = s.returned;
  endswitch
endfunction

## The caller told which rank this rank waits for (PEER, 0: none any more),
## in the block's context, where the rank is.
function told = tell_waiting (s, peer, what)
  vexa (2000, s.parent, s.waiting_tag, struct ("key", s.key, "rank", s.rank, "peer", peer, "what", what));
  told = true;
endfunction
