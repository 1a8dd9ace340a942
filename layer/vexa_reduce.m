## -*- texinfo -*-
## @deftypefn  {} {@var{y} =} vexa_reduce (@var{x}, @var{op})
## @deftypefnx {} {@var{y} =} vexa_reduce (@var{x}, @var{op}, @var{root})
## Inside a block of @code{vexa_spmd}, called by every rank: every rank's
## @var{x} combined with @var{op}, a function handle of two arguments that
## is associative (@code{@@plus}, @code{@@max}, one's own), in rank order,
## given on rank @var{root} (default 1) and @code{[]} elsewhere. Messages go
## along a binomial tree: about log2 (n) rounds.
##
## @example
## @group
## r = vexa_spmd (@@() vexa_reduce (vexa_rank (), @@plus), 4)
##   @result{} r = @{10, [], [], []@}
## @end group
## @end example
## @seealso{vexa_spmd, vexa_allreduce, vexa_gather}
## @end deftypefn

function y = vexa_reduce (x, op, root)
  if (nargin < 3), root = 1; endif
  if (nargin < 2 || ! is_function_handle (op))
    error ("vexa:badArgument", "vexa_reduce: OP must be a function handle of two arguments");
  endif
  vexa_spmd_root (root, "vexa_reduce");
  [label, s] = vexa_spmd_state ("next", "vexa_reduce", root);
  y = vexa_spmd_move (vexa_spmd_combine (x, op, label, s), 1, root, label, s);
  if (s.rank != root)
    y = [];
  endif
endfunction
