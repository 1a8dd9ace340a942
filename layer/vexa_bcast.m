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
  vexa_spmd_root (root, "vexa_bcast");
  [label, s] = vexa_spmd_state ("next", "vexa_bcast", root);
  y = vexa_spmd_spread (x, root, label, s);
endfunction
