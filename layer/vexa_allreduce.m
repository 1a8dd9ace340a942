## -*- texinfo -*-
## @deftypefn {} {@var{y} =} vexa_allreduce (@var{x}, @var{op})
## Inside a block of @code{vexa_spmd}, called by every rank: what
## @code{vexa_reduce} gives, on every rank (a reduction along a tree, then a
## broadcast along one: about 2 log2 (n) rounds).
##
## @example
## @group
## r = vexa_spmd (@@() vexa_allreduce (vexa_rank (), @@max), 3)
##   @result{} r = @{3, 3, 3@}
## @end group
## @end example
## @seealso{vexa_spmd, vexa_reduce, vexa_bcast}
## @end deftypefn

function y = vexa_allreduce (x, op)
  if (nargin < 2 || ! is_function_handle (op))
    error ("vexa:badArgument", "vexa_allreduce: OP must be a function handle of two arguments");
  endif
  [label, s] = vexa_spmd_state ("next", "vexa_allreduce");
  y = vexa_spmd_spread (vexa_spmd_combine (x, op, label, s), 1, label, s);
endfunction
