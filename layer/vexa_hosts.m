## -*- texinfo -*-
## @deftypefn {} {@var{hosts} =} vexa_hosts ()
## The hosts of the virtual machine, as a struct array with the fields
## @code{tid} (the daemon's id), @code{name}, @code{arch} and @code{speed}.
##
## @example
## @group
## vexa_start ();
## h = vexa_hosts ();
## printf ("%s (%s)\n", h(1).name, h(1).arch);
## @end group
## @end example
## @seealso{vexa_tasks, vexa_start}
## @end deftypefn

function hosts = vexa_hosts ()
  vexa_need_daemon ("vexa_hosts");
  [s, n, ~, tids, names, archs, speeds] = vexa (404);
  vexa_check (s, "listing the hosts (404)", "vexa:noDaemon");
  if (n == 0)
    hosts = reshape (struct ("tid", {}, "name", {}, "arch", {}, "speed", {}), 0, 1);
    return;
  endif
  names = cellstr (names); archs = cellstr (archs);
  hosts = struct ("tid", num2cell (tids'), "name", names', "arch", archs', "speed", num2cell (speeds'));
  hosts = reshape (hosts(1:n), [], 1);
endfunction

%!test
%! vexa_start ();
%! h = vexa_hosts ();
%! assert (numel (h) >= 1);
%! assert (ischar (h(1).name) && ! isempty (h(1).name) && ischar (h(1).arch));
