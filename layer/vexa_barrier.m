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
  [label, s] = vexa_spmd_state ("next", "vexa_barrier");
  vexa_spmd_spread (vexa_spmd_combine ([], @(a, b) [], label, s), 1, label, s);
endfunction
