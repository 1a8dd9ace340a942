## -*- texinfo -*-
## @deftypefn {} {@var{r} =} vexa_rank ()
## Inside a block of @code{vexa_spmd}: this rank's number, from 1 to
## @code{vexa_size ()}. Outside a block: 1.
##
## @example
## @group
## r = vexa_spmd (@@() vexa_rank () * 10, 3)
##   @result{} r = @{10, 20, 30@}
## @end group
## @end example
## @seealso{vexa_spmd, vexa_size}
## @end deftypefn

function r = vexa_rank ()
  r = vexa_spmd_state ("get").rank;
endfunction
