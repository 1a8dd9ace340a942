## -*- texinfo -*-
## @deftypefn  {} {@var{x} =} vexa_scatter (@var{c})
## @deftypefnx {} {@var{x} =} vexa_scatter (@var{c}, @var{root})
## Inside a block of @code{vexa_spmd}, called by every rank: rank k gets
## @code{@var{c}@{k@}} of rank @var{root} (default 1), whose @var{c} is a
## cell of n elements (the other ranks' @var{c} is not used). The cells are
## split along a binomial tree.
##
## @example
## @group
## r = vexa_spmd (@@() vexa_scatter (@{'a', 'b', 'c'@}), 3)
##   @result{} r = @{'a', 'b', 'c'@}
## @end group
## @end example
## @seealso{vexa_spmd, vexa_gather, vexa_bcast}
## @end deftypefn

function x = vexa_scatter (c, root)
  if (nargin < 2), root = 1; endif
  s = vexa_spmd_root (root, "vexa_scatter");
  if (s.rank == root && ! (iscell (c) && numel (c) == s.size))
    error ("vexa:badArgument", "vexa_scatter: C must be a cell of %d elements on the root", s.size);
  endif
  [label, s] = vexa_spmd_state ("next", "vexa_scatter", root);
  part = vexa_spmd_move (c, root, 1, label, s);
  n = s.size;
  v = s.rank - 1;
  mask = 1;
  while (mask < n)                         # the first rank holds all; the others take their share
    if (bitand (v, mask))
      part = vexa_spmd_wire ("recv", v - mask + 1, [], label, s);
      break;
    endif
    mask *= 2;
  endwhile
  if (v == 0)
    part = part(:)';
  endif
  mask /= 2;
  while (mask >= 1)
    if (v + mask < n)
      vexa_spmd_wire ("send", v + mask + 1, part(mask + 1:end), label, s);
      part = part(1:mask);
    endif
    mask /= 2;
  endwhile
  x = part{1};
endfunction
