function started = vexa_batch_start (who, dir, spec, k)
  ## Try K of the job in DIR (SPEC, its record) claimed, and its runner
  ## started in this Octave's virtual machine, unless another Octave claimed
  ## that try first (STARTED false: it starts it). The runner is a worker of
  ## vexa_spawn's, on the next of the job's Hosts for each try (the daemons'
  ## placement, inside a SLURM job its nodes, without), that does not end
  ## with this Octave; it learns its job's folder and try from two exported
  ## variables. This Octave keeps its id, so that its exit leaves the virtual
  ## machine running under it (vexa_batch_runners).
  me = vexa_batch_process ();
  started = vexa_batch_write (sprintf ("%s/claim.%d", dir, k), struct ("at", time (), "host", me.host, "pid", me.pid), true);
  if (! started)
    return;
  endif
  opts = {};
  if (! isempty (spec.hosts))
    known = {vexa_hosts().name};
    hosts = spec.hosts(ismember (spec.hosts, known));
    if (isempty (hosts))
      error ("vexa:noWorkers", "%s: none of the job's Hosts (%s) is in the virtual machine; add them with vexa_start (HOSTS)", ...
             who, strjoin (spec.hosts, ", "));
    endif
    opts = {"Hosts", hosts(mod (k - 1, numel (hosts)) + 1)};
  endif
  if (! isempty (spec.files))
    opts(end + 1:end + 2) = {"AttachedFiles", spec.files};
  endif
  names = {"VEXA_BATCH_JOB", "VEXA_BATCH_TRY"};
  own = cellfun (@getenv, names, "UniformOutput", false);
  exported = vexa_exported (names);
  restore = onCleanup (@() vexa_restore_environment (names, own, exported));
  setenv ("VEXA_BATCH_JOB", dir);
  setenv ("VEXA_BATCH_TRY", sprintf ("%d", k));
  vexa (301, "VEXA_BATCH_JOB");
  vexa (301, "VEXA_BATCH_TRY");
  vexa_batch_runners ("add", vexa_spawn (1, "vexa_batch_runner", opts{:}));
endfunction
