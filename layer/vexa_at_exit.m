## -*- texinfo -*-
## @deftypefn {} {} vexa_at_exit ()
## What runs when an Octave that started its virtual machine with
## @code{vexa_start} exits (registered with @code{atexit} then; not called by
## hand): the virtual machine is halted, unless another program is enrolled
## in it. Start it with @code{vexa_start ("Persist", true)} to keep it.
##
## @example
## @group
## vexa_start ();          # registers vexa_at_exit
## exit ();                # the daemon and the workers end too
## @end group
## @end example
## @seealso{vexa_start, vexa_halt}
## @end deftypefn

function vexa_at_exit ()
  try
    vexa_halt ("IfAlone");
  catch
  end_try_catch
endfunction
