## -*- texinfo -*-
## @deftypefn {} {} vexa_barrier ()
## Inside a block of @code{vexa_spmd}: returns on each rank once every rank
## has called it.
##
## @example
## @group
## vexa_spmd (@@() [pause(vexa_rank () / 10), vexa_barrier()], 3);
## @end group
## @end example
## @seealso{vexa_spmd, vexa_allreduce}
## @end deftypefn

function vexa_barrier ()
  vexa_allreduce ([], @(a, b) []);
endfunction
