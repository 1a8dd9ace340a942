## -*- texinfo -*-
## @deftypefn  {} {@var{tasks} =} vexa_tasks ()
## @deftypefnx {} {@var{tasks} =} vexa_tasks (@var{where})
## The tasks of the virtual machine (or of one host, by a daemon's tid, or
## one task, by its tid), as a struct array with the fields @code{tid},
## @code{parent}, @code{host}, @code{flag} and @code{name}.
##
## @example
## @group
## t = vexa_tasks ();
## printf ("t%x %s\n", t(1).tid, t(1).name);
## @end group
## @end example
## @seealso{vexa_hosts, vexa_spawn}
## @end deftypefn

function tasks = vexa_tasks (where)
  vexa_need_daemon ("vexa_tasks");
  if (nargin < 1)
    where = 0;
  endif
  [s, n, tids, parents, hosts, flags, names] = vexa (405, where);
  vexa_check (s, "listing the tasks (405)", "vexa:noTask");
  if (n == 0)
    tasks = reshape (struct ("tid", {}, "parent", {}, "host", {}, "flag", {}, "name", {}), 0, 1);
    return;
  endif
  tasks = struct ("tid", num2cell (tids'), "parent", num2cell (parents'), "host", num2cell (hosts'), ...
                  "flag", num2cell (flags'), "name", cellstr (names)');
  tasks = reshape (tasks(1:n), [], 1);
endfunction

%!test
%! vexa_start ();
%! t = vexa_tasks ();
%! assert (any ([t.tid] == vexa_mytid ()));
