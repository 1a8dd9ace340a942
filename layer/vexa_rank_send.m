## -*- texinfo -*-
## @deftypefn {} {} vexa_rank_send (@var{dest}, @var{x})
## Inside a block of @code{vexa_spmd}: send @var{x}, a value of any class, to
## rank @var{dest}, which takes it with @code{vexa_rank_recv}.
##
## @example
## @group
## r = vexa_spmd (@@() ring (), 3);   # ring.m as in help vexa_rank_recv
## @end group
## @end example
## @seealso{vexa_rank_recv, vexa_spmd}
## @end deftypefn

function vexa_rank_send (dest, x)
  s = vexa_spmd_state ("get");
  if (! (isnumeric (dest) && isscalar (dest) && dest == fix (dest) && dest >= 1 && dest <= s.size && s.inside))
    error ("vexa:badArgument", "vexa_rank_send: DEST must be a rank, 1 to %d, inside a block of vexa_spmd", s.size);
  endif
  vexa_spmd_wire ("send", dest, x, "", s);
endfunction
