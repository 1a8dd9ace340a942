function alive = vexa_batch_alive (runner, claimed)
  ## Whether the runner of a job's try still lives. RUNNER is the record it
  ## wrote as it started ([] when none yet), CLAIMED when the try was claimed
  ## (time ()). On the runner's machine its process must be there with the
  ## start it recorded; elsewhere the daemon must list its task with its pid
  ## (a runner this Octave cannot ask about, outside its virtual machine,
  ## counts as living). A try whose runner has not yet written its record
  ## counts as starting for 180 s: a spawn waits at most that long.
  if (isempty (runner))
    alive = time () - claimed < 180;
    return;
  endif
  here = vexa_batch_process (runner.pid);
  if (strcmp (here.host, runner.host) && strcmp (here.boot, runner.boot))
    alive = strcmp (here.start, runner.start);
  elseif (! isempty (runner.vm) && strcmp (vexa_batch_machine (), runner.vm))
    [s, n, tids, ~, ~, ~, ~, pids] = vexa (405, 0);
    alive = s < 0 || any (tids(1:n) == runner.tid & pids(1:n) == runner.pid);
  else
    alive = true;
  endif
endfunction

%!test
%! me = vexa_batch_process ();
%! me.tid = 0;
%! me.vm = "";
%! assert (vexa_batch_alive (me, 0));
%! assert (! vexa_batch_alive (setfield (me, "start", "1"), 0));   # another process of that pid
%! assert (vexa_batch_alive ([], time () - 10));                  # starting
%! assert (! vexa_batch_alive ([], time () - 200));               # never started
