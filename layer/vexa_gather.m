## -*- texinfo -*-
## @deftypefn  {} {@var{c} =} vexa_gather (@var{x})
## @deftypefnx {} {@var{c} =} vexa_gather (@var{x}, @var{root})
## Inside a block of @code{vexa_spmd}, called by every rank: on rank
## @var{root} (default 1) a 1-by-n cell of every rank's @var{x}, in rank
## order; @code{[]} elsewhere. The cells grow along a binomial tree.
##
## @example
## @group
## r = vexa_spmd (@@() vexa_gather (vexa_rank () ^ 2), 3);
## r@{1@}
##   @result{} @{1, 4, 9@}
## @end group
## @end example
## @seealso{vexa_spmd, vexa_scatter, vexa_reduce}
## @end deftypefn

function c = vexa_gather (x, root)
  if (nargin < 2), root = 1; endif
  vexa_spmd_root (root, "vexa_gather");
  [label, s] = vexa_spmd_state ("next", "vexa_gather", root);
  c = vexa_spmd_move (vexa_spmd_combine ({x}, @(a, b) [a, b], label, s), 1, root, label, s);
  if (s.rank != root)
    c = [];
  endif
endfunction
