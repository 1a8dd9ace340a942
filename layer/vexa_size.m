## -*- texinfo -*-
## @deftypefn {} {@var{n} =} vexa_size ()
## Inside a block of @code{vexa_spmd}: the number of ranks. Outside a block: 1.
##
## @example
## @group
## r = vexa_spmd (@@() vexa_size (), 4)
##   @result{} r = @{4, 4, 4, 4@}
## @end group
## @end example
## @seealso{vexa_spmd, vexa_rank}
## @end deftypefn

function n = vexa_size ()
  n = vexa_spmd_state ("get").size;
endfunction
