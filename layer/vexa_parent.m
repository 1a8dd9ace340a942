## -*- texinfo -*-
## @deftypefn {} {@var{tid} =} vexa_parent ()
## The task id of the task that started this one (on a worker: its
## caller's), or empty when this task was not started by another.
##
## @example
## @group
## ## inside a function that vexa_cellfun runs:
## vexa_send (vexa_parent (), 5, x);   # the caller's vexa_recv (-1, 5) gets x
## @end group
## @end example
## @seealso{vexa_mytid, vexa_spawn}
## @end deftypefn

function tid = vexa_parent ()
  vexa_need_daemon ("vexa_parent");
  tid = vexa (401);
  if (tid < 0)
    tid = [];                          # PvmNoParent
  endif
endfunction
