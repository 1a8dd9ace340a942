function [out, s] = vexa_spmd_state (op, varargin)
  ## The block a worker runs now, for the functions called inside it: its
  ## rank (from 1), the number of ranks, each rank's task id, the caller, the
  ## block's key, the encoding between ranks, the tags its messages take, how
  ## many collectives it has run, and the ranks the caller said have returned.
  ## Outside a block this Octave is rank 1 of 1.
  ##   vexa_spmd_state ("enter", block)   block: struct rank, size, tids, parent, key, encoding
  ##   vexa_spmd_state ("leave")
  ##   s = vexa_spmd_state ("get")
  ##   [label, s] = vexa_spmd_state ("next", name[, root])
  ##                 the label of the next collective, NAME's: which one and
  ##                 which round, the array name of each of its messages
  ##   s = vexa_spmd_state ("returned", ranks)   those ranks have returned
  persistent state;
  if (isempty (state))
    state = outside ();
  endif
  switch (op)
    case "next"
      state.seq += 1;
      if (numel (varargin) > 1)
        out = sprintf ("%s (root %d), collective %d", varargin{1}, varargin{2}, state.seq);
      else
        out = sprintf ("%s, collective %d", varargin{1}, state.seq);
      endif
      s = state;
      return;
    case "enter"
      P = vexa_protocol ();
      state = varargin{1};
      state.seq = 0;
      state.inside = true;
      state.returned = zeros (1, 0);
      state.collective_tag = P.COLLECTIVE;
      state.rank_tag = P.RANK;
      state.abort_tag = P.ABORT;
      state.returned_tag = P.RETURNED;
      state.waiting_tag = P.WAITING;
    case "leave"
      state = outside ();
    case "returned"
      state.returned = union (state.returned, varargin{1});
  endswitch
  out = state;
endfunction

function s = outside ()
  P = vexa_protocol ();
  s = struct ("rank", 1, "size", 1, "tids", [], "parent", 0, "key", 0, "encoding", 0, "seq", 0, "inside", false, ...
              "returned", zeros (1, 0), "collective_tag", P.COLLECTIVE, "rank_tag", P.RANK, ...
              "abort_tag", P.ABORT, "returned_tag", P.RETURNED, "waiting_tag", P.WAITING);
endfunction

%!test
%! vexa_spmd_state ("leave");
%! s = vexa_spmd_state ("get");
%! assert ([s.rank, s.size, s.inside], [1, 1, 0]);
%! vexa_spmd_state ("enter", struct ("rank", 2, "size", 3, "tids", [5 6 7], "parent", 4, "key", 9, "encoding", 0));
%! assert (vexa_spmd_state ("next", "vexa_bcast", 3), "vexa_bcast (root 3), collective 1");
%! [label, s] = vexa_spmd_state ("next", "vexa_barrier");
%! assert (label, "vexa_barrier, collective 2");          # each collective a round of its own
%! assert (s.seq, 2);
%! s = vexa_spmd_state ("returned", [3 1]);
%! s = vexa_spmd_state ("returned", 3);
%! assert (s.returned, [1 3]);
%! vexa_spmd_state ("leave");
%! assert (vexa_spmd_state ("get").inside, false);
