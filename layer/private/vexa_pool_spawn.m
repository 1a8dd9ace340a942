function [started, pending] = vexa_pool_spawn (n, hosts, wait = true)
  ## N workers of the pool started on HOSTS (names; the daemons' own
  ## placement when empty), once all have joined. A spawn onto a host whose
  ## daemon died waits out the daemons' retries (minutes) and then fails;
  ## when a host the spawn was for is gone from the virtual machine by then,
  ## the workers are started again on the hosts left, with a warning naming
  ## the lost ones, so that the call goes on there. Any other failure is
  ## raised. With WAIT false, on the one host HOSTS names, they are started
  ## and not waited for: PENDING says what the pool needs to see them join
  ## (their ids, since when, the folder a worker that fails before it
  ## joins makes for its error).
  pending = [];
  if (! wait)
    [started, pending] = spawn (n, hosts, false);
    return;
  endif
  known = vexa_hosts ();
  targets = hosts;
  if (isempty (targets)), targets = {known.name}; endif
  try
    started = spawn (n, hosts, true);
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
    started = spawn (n, left, true);
  end_try_catch
endfunction

function [started, pending] = spawn (n, hosts, wait)
  ## The workers keep the memory they free for their next large array (up to
  ## 32 MB an allocation, 64 MB free at the top of the heap) rather than hand
  ## it back at once and fault it in again: a page fault costs more than the
  ## copy that fills the page. So does this Octave, which takes the results
  ## of all its workers, a whole map's at a time (up to 256 MB free). Where
  ## this Octave's environment sets them, the workers get its settings.
  keep = {"MALLOC_MMAP_THRESHOLD_", "33554432", 33554432; "MALLOC_TRIM_THRESHOLD_", "67108864", 268435456};
  own = cellfun (@getenv, keep(:, 1), "UniformOutput", false);
  set_here = ! cellfun ("isempty", own);
  keep(set_here, 2) = own(set_here);
  here = [keep{:, 3}] .* ! set_here';   # mmap, trim; 0: as the environment set it
  vexa (2010, here(1), here(2));
  ## Octave seeds its generator as it starts from the processor's RDSEED,
  ## which the processors share: workers starting together wait for each
  ## other's seeds (some 10 ms each, eight at once). They take the kernel's
  ## instead, through vexa_entropy.so, unless this Octave preloads something.
  entropy = file_in_loadpath ("vexa_entropy.so");
  if (isempty (getenv ("LD_PRELOAD")) && ! isempty (entropy))
    keep(end + 1, 1:2) = {"LD_PRELOAD", entropy};
    own{end + 1} = "";
  endif
  exported = vexa_exported (keep(:, 1));
  for k = 1:rows (keep)
    setenv (keep{k, 1}, keep{k, 2});
    vexa (301, keep{k, 1});
  endfor
  unset = onCleanup (@() vexa_restore_environment (keep(:, 1), own, exported));
  pending = [];
  if (wait)
    opts = {};
    if (! isempty (hosts)), opts = {"Hosts", hosts}; endif
    started = vexa_spawn (n, "vexa_cellfun_worker", opts{:});
    return;
  endif
  errdir = tempname ();
  [octave, args, boot, restore] = vexa_worker_launch ("vexa_cellfun_worker", errdir, false, true);
  [count, ids] = vexa (300, octave, args, 1, hosts{1}, n);   # PvmTaskHost
  restore = [];
  started = ids(ids > 0);
  if (count != n)                        # PVM could not start them all
    removed = onCleanup (@() vexa_remove_folder (errdir));
    for t = started'
      vexa (304, t);
    endfor
    first = [ids(ids <= 0)(:); count](1);
    vexa_spawn_failed (errdir, "", -1, "", first, octave, boot);
  endif
  pending = struct ("tids", started, "since", tic (), "errdir", errdir, "octave", octave, "boot", boot);
endfunction
