## -*- texinfo -*-
## @deftypefn {} {} vexa_pool_close ()
## End the workers that @code{vexa_cellfun} keeps between calls.
##
## The pool also ends with the virtual machine (@code{vexa_halt}).
##
## @example
## @group
## r = vexa_cellfun (@@sqrt, @{1, 4, 9@}, "Workers", 2);
## vexa_pool_close ();
## @end group
## @end example
## @seealso{vexa_cellfun, vexa_halt}
## @end deftypefn

function vexa_pool_close ()
  if (vexa_member ())
    vexa_futures ("cancel_all");
    vexa_pool ("close");
  else
    vexa_pool ("forget");
  endif
endfunction
