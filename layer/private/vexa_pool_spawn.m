function started = vexa_pool_spawn (n, hosts)
  ## N workers of the pool started on HOSTS (names; the daemons' own
  ## placement when empty). A spawn onto a host whose daemon died waits out
  ## the daemons' retries (minutes) and then fails; when a host the spawn was
  ## for is gone from the virtual machine by then, the workers are started
  ## again on the hosts left, with a warning naming the lost ones, so that
  ## the call goes on there. Any other failure is raised.
  known = vexa_hosts ();
  targets = hosts;
  if (isempty (targets)), targets = {known.name}; endif
  try
    started = spawn (n, hosts);
  catch e
    lost = setdiff (targets, {vexa_hosts().name});
    if (! strcmp (e.identifier, "vexa:spawnFailed") || isempty (lost))
      rethrow (e);
    endif
    left = setdiff (targets, lost, "stable");
    if (isempty (left))
      error ("vexa:noWorkers", "vexa_cellfun: every host asked for was lost while its workers started (%s)", ...
             strjoin (lost, ", "));
    endif
    warning ("vexa:hostSuspect", "vexa_cellfun: %s was lost while its workers started: they run on %s", ...
             strjoin (lost, ", "), strjoin (left, ", "));
    started = spawn (n, left);
  end_try_catch
endfunction

function started = spawn (n, hosts)
  opts = {};
  if (! isempty (hosts)), opts = {"Hosts", hosts}; endif
  started = vexa_spawn (n, "vexa_cellfun_worker", opts{:});
endfunction
