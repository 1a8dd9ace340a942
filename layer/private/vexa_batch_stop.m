function vexa_batch_stop (who, dir)
  ## The runners of the job in DIR (of each try: a rerun may be starting)
  ## ended, each checked to be that runner by its pid and start: through the
  ## daemon (304) where this Octave is in its virtual machine, else by a
  ## signal on its machine; SIGKILL after 5 s. A runner that has not yet
  ## recorded itself ends on its own as it finds the cancel mark.
  runners = regexp (readdir (dir), '^runner\.\d+$', "match", "once");
  runners = runners(! cellfun ("isempty", runners));
  for k = 1:numel (runners)
    runner = vexa_batch_read (who, [dir "/" runners{k}], {"tid", "pid", "host", "boot", "start", "vm"});
    if (isempty (runner) || ! vexa_batch_alive (runner, 0))
      continue;
    endif
    here = strcmp (runner.host, gethostname ()) && strcmp (runner.boot, vexa_batch_process ().boot);
    if (listed (runner))
      vexa (304, runner.tid);
    elseif (here)
      kill (runner.pid, SIG ().TERM);
    endif
    waited = tic ();
    while (vexa_batch_alive (runner, 0) && toc (waited) < 5)
      pause (0.1);
    endwhile
    if (here && vexa_batch_alive (runner, 0))
      kill (runner.pid, SIG ().KILL);
    endif
  endfor
endfunction

## Whether RUNNER's virtual machine, this Octave's, lists its task with its pid.
function yes = listed (runner)
  yes = false;
  if (! isempty (runner.vm) && strcmp (vexa_batch_machine (), runner.vm))
    [s, n, tids, ~, ~, ~, ~, pids] = vexa (405, 0);
    yes = s >= 0 && any (tids(1:n) == runner.tid & pids(1:n) == runner.pid);
  endif
endfunction
