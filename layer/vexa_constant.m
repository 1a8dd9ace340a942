## -*- texinfo -*-
## @deftypefn {} {@var{C} =} vexa_constant (@var{value})
## A value to send to the workers once: @code{@var{C}.Value} is @var{value}
## here and on every worker. However @var{C} gets there (captured in a
## closure, or an argument of @code{vexa_cellfun}, @code{vexa_arrayfun},
## @code{vexa_parfeval} or @code{vexa_spmd}), its value reaches each worker
## once for the pool's life, not with every message. Closing the pool frees it
## on the workers. A constant stands for the value it was made with: make a
## new one for another value.
##
## @example
## @group
## C = vexa_constant (rand (2000));             # 32 MB, sent once per worker
## r = vexa_cellfun (@@(k) sum (C.Value(:, k)), num2cell (1:64));
## r2 = vexa_cellfun (@@(k, c) max (c.Value(:, k)), num2cell (1:64), @{C@});
## @end group
## @end example
## @seealso{vexa_cellfun, vexa_parfeval, vexa_spmd}
## @end deftypefn

function C = vexa_constant (value)
  persistent made;
  if (isempty (made)), made = 0; endif
  made += 1;
  C = struct ("Value", {value}, "VexaConstant", sprintf ("%d.%d.%d", getpid (), made, randi (2^31 - 1)));
endfunction
