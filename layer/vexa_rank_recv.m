## -*- texinfo -*-
## @deftypefn  {} {[@var{x}, @var{src}] =} vexa_rank_recv ()
## @deftypefnx {} {[@var{x}, @var{src}] =} vexa_rank_recv (@var{src})
## Inside a block of @code{vexa_spmd}: the next value that rank @var{src}
## (-1 or none: any rank) sent with @code{vexa_rank_send}, and the rank that
## sent it.
##
## @example
## @group
## ## in ring.m: each rank passes its number to the next one
## function y = ring ()
##   n = vexa_size (); me = vexa_rank ();
##   vexa_rank_send (mod (me, n) + 1, me);
##   [y, from] = vexa_rank_recv (-1);
## endfunction
## r = vexa_spmd (@@ring, 3)
##   @result{} r = @{3, 1, 2@}
## @end group
## @end example
## @seealso{vexa_rank_send, vexa_spmd}
## @end deftypefn

function [x, src] = vexa_rank_recv (src)
  s = vexa_spmd_state ("get");
  if (nargin < 1), src = -1; endif
  if (! (isnumeric (src) && isscalar (src) && (src == -1 || (src == fix (src) && src >= 1 && src <= s.size)) && s.inside))
    error ("vexa:badArgument", "vexa_rank_recv: SRC must be -1 or a rank, 1 to %d, inside a block of vexa_spmd", s.size);
  endif
  if (src > 0)
    x = vexa_spmd_wire ("recv", src, [], "", s);
    return;
  endif
  last = false;                            # a last look, once every other rank has returned
  while (true)                             # from any rank: only the block's ranks count
    [x, ~, status, from] = vexa (2001, -1, s.rank_tag, merge (last, 0.25, 1));
    if (status == 0 && any (s.tids == from))
      src = find (s.tids == from, 1);
      return;
    elseif (status == 0)
      warning ("vexa:strayMessage", "vexa_rank_recv: a message from t%x, no rank of this block, was dropped", from);
    elseif (status < 0)
      vexa_lost_daemon (status, "vexa_spmd");
      error ("vexa:badMessage", "vexa_rank_recv: a message could not be read");
    elseif (last)
      error ("vexa:blockIncomplete", ["every other rank returned while rank %d waits in vexa_rank_recv; " ...
                                      "send it what it waits for before returning"], s.rank);
    else
      last = all (vexa_in (setdiff (1:s.size, s.rank), vexa_spmd_wire ("check")));
    endif
  endwhile
endfunction
