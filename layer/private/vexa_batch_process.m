function p = vexa_batch_process (pid)
  ## Who process PID (this one by default) is on this machine: its pid, the
  ## host's name and boot (the kernel's boot id), and its start (the clock
  ## tick it started at, from /proc; "" when it is gone or a zombie), which
  ## together tell it from a later process given the same pid.
  if (nargin < 1)
    pid = getpid ();
  endif
  p = struct ("pid", pid, "host", gethostname (), "boot", "", "start", "");
  [fid, msg] = fopen ("/proc/sys/kernel/random/boot_id", "r");
  if (fid >= 0)
    p.boot = strtrim (fgetl (fid));
    fclose (fid);
  endif
  fid = fopen (sprintf ("/proc/%d/stat", pid), "r");
  if (fid < 0)
    return;
  endif
  line = fgetl (fid);
  fclose (fid);
  ## The fields after the command (in parentheses, which may hold blanks):
  ## the state first, the start time twentieth.
  rest = strsplit (strtrim (line(find (line == ")", 1, "last") + 1:end)), " ");
  if (numel (rest) >= 20 && ! any (rest{1} == "ZX"))
    p.start = rest{20};
  endif
endfunction

%!test
%! me = vexa_batch_process ();
%! assert (me.pid, getpid ());
%! assert (! isempty (me.start) && ! isempty (me.boot));
%! assert (vexa_batch_process (getpid ()).start, me.start);   # the same process each time
%!test
%! [~, pid] = system ("sh -c 'echo $$'");                      # a process that has ended
%! assert (vexa_batch_process (str2double (pid)).start, "");
