function out = vexa_spmd_state (op, varargin)
  ## The block a worker runs now, for the functions called inside it: its
  ## rank (from 1), the number of ranks, each rank's task id, the caller, the
  ## encoding between ranks, and how many collectives it has run (which keeps
  ## their messages apart).
  ## Outside a block this Octave is rank 1 of 1.
  ##   vexa_spmd_state ("enter", block)   block: struct rank, size, tids, parent
  ##   vexa_spmd_state ("leave")
  ##   s = vexa_spmd_state ("get")
  ##   tag = vexa_spmd_state ("next_tag")  the tag of the next collective
  persistent s;
  if (isempty (s))
    s = outside ();
  endif
  switch (op)
    case "enter"
      s = varargin{1};
      s.seq = 0;
      s.inside = true;
    case "leave"
      s = outside ();
    case "next_tag"
      s.seq += 1;
      out = 7400 + mod (s.seq, 1000);
      return;
  endswitch
  out = s;
endfunction

function s = outside ()
  s = struct ("rank", 1, "size", 1, "tids", [], "parent", 0, "encoding", 0, "seq", 0, "inside", false);
endfunction
