## -*- texinfo -*-
## @deftypefn {} {@var{tids} =} vexa_pool_workers ()
## The task ids of the workers that @code{vexa_cellfun} keeps up between
## calls, as a column (empty when there is no pool). The pool belongs to this
## Octave and the daemon it was started under: after a new daemon it is empty.
##
## @example
## @group
## vexa_cellfun (@@(x) x, num2cell (1:8), "Workers", 2);
## numel (vexa_pool_workers ())
##   @result{} 2
## @end group
## @end example
## @seealso{vexa_cellfun, vexa_pool_close}
## @end deftypefn

function tids = vexa_pool_workers ()
  tids = vexa_pool ("list");
endfunction
