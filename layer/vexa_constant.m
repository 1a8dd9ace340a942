## -*- texinfo -*-
## @deftypefn {} {@var{C} =} vexa_constant (@var{value})
## A value to send to the workers once: @code{@var{C}.Value} is @var{value}
## here and on every worker. However @var{C} gets there (captured in a
## closure, or an argument of @code{vexa_cellfun}, @code{vexa_arrayfun},
## @code{vexa_parfeval} or @code{vexa_spmd}), its value reaches each worker
## once for the pool's life, not with every message. Closing the pool frees it
## on the workers, and so does clearing it: once no copy of @var{C} is left
## here (none in a variable, a closure or a future), the workers drop its
## value. A constant stands for the value it was made with: make a new one for
## another value.
##
## @example
## @group
## C = vexa_constant (rand (2000));             # 32 MB, sent once per worker
## r = vexa_cellfun (@@(k) sum (C.Value(:, k)), num2cell (1:64));
## r2 = vexa_cellfun (@@(k, c) max (c.Value(:, k)), num2cell (1:64), repmat (@{C@}, 1, 64));
## clear C                                      # freed on the workers too
## @end group
## @end example
## @seealso{vexa_cellfun, vexa_parfeval, vexa_spmd}
## @end deftypefn

function C = vexa_constant (value)
  persistent made;
  if (isempty (made)), made = 0; endif
  made += 1;
  id = sprintf ("%d.%d.%d", getpid (), made, vexa_new_key ());
  ## The guard is shared by every copy: when the last goes, the workers free
  ## the value. It stays here; the workers get the id and the value.
  C = struct ("Value", {value}, "VexaConstant", id, "VexaGuard", vexa_constant_guard (id));
endfunction

%!test
%! vexa_start ();
%! C = vexa_constant (magic (6));
%! r = vexa_cellfun (@(k) sum (C.Value(:, k)), num2cell (1:6), "Workers", 2);
%! assert (r, sum (magic (6)));
%! r2 = vexa_cellfun (@(k, c) max (c.Value(:, k)), num2cell (1:6), repmat ({C}, 1, 6), "Workers", 2);
%! assert (r2, max (magic (6)));
