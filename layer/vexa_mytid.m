## -*- texinfo -*-
## @deftypefn {} {@var{tid} =} vexa_mytid ()
## This Octave's task id in the virtual machine; it joins a running one if
## it is not yet a member. Raises @code{vexa:noDaemon} when none runs.
##
## @example
## @group
## vexa_start ();
## printf ("I am t%x\n", vexa_mytid ());
## @end group
## @end example
## @seealso{vexa_parent, vexa_start, vexa_tasks}
## @end deftypefn

function tid = vexa_mytid ()
  vexa_need_daemon ("vexa_mytid");
  tid = vexa_check (vexa (400), "asking for this task's id (400)", "vexa:noDaemon");
endfunction
