## -*- texinfo -*-
## @deftypefn {} {} vexa_barrier ()
## Inside a block of @code{vexa_spmd}: returns on each rank once every rank
## has called it.
##
## @example
## @group
## vexa_start ();
## vexa_spmd (@@() vexa_barrier (), 3);   # each rank leaves once all three came
## @end group
## @end example
## @seealso{vexa_spmd, vexa_allreduce}
## @end deftypefn

function vexa_barrier ()
  vexa_allreduce ([], @(a, b) []);
endfunction
