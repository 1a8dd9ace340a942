## -*- texinfo -*-
## @deftypefn {} {} vexa_halt ()
## Halt the virtual machine: every daemon and task of it ends, this Octave
## stays. The worker pool of @code{vexa_cellfun} goes with it.
##
## @example
## @group
## vexa_start ();
## vexa_halt ();
## @end group
## @end example
## @seealso{vexa_start, vexa_pool_close}
## @end deftypefn

function vexa_halt ()
  vexa_pool ("forget");
  vexa_check (vexa (104), "halting the virtual machine (104)", "vexa:noDaemon");
endfunction
