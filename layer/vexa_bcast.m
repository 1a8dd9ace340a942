## -*- texinfo -*-
## @deftypefn  {} {@var{y} =} vexa_bcast (@var{x})
## @deftypefnx {} {@var{y} =} vexa_bcast (@var{x}, @var{root})
## Inside a block of @code{vexa_spmd}, called by every rank: @var{y} is the
## @var{x} of rank @var{root} (default 1) on every rank. Messages go along a
## binomial tree: about log2 (n) rounds. Outside a block it gives @var{x}.
##
## @example
## @group
## r = vexa_spmd (@@() vexa_bcast (vexa_rank () * 7, 2), 3)
##   @result{} r = @{14, 14, 14@}
## @end group
## @end example
## @seealso{vexa_spmd, vexa_reduce, vexa_scatter}
## @end deftypefn

function y = vexa_bcast (x, root)
  if (nargin < 2), root = 1; endif
  s = vexa_spmd_root (root, "vexa_bcast");
  tag = vexa_spmd_state ("next_tag");
  y = x;
  n = s.size;
  v = mod (s.rank - root, n);              # the rank relative to the root, from 0
  mask = 1;
  while (mask < n)
    if (bitand (v, mask))
      y = vexa_spmd_wire ("recv", absolute (v - mask, root, n), [], tag);
      break;
    endif
    mask *= 2;
  endwhile
  mask /= 2;
  while (mask >= 1)
    if (v + mask < n)
      vexa_spmd_wire ("send", absolute (v + mask, root, n), y, tag);
    endif
    mask /= 2;
  endwhile
endfunction

function r = absolute (v, root, n)
  r = mod (v + root - 1, n) + 1;
endfunction
