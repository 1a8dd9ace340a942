function tids = vexa_map_replace (count, hosts, suspect)
  ## New workers, on none of the suspect hosts: a host whose daemon stopped
  ## answering would hold a spawn there for minutes, until the daemons give the
  ## host up (this one's own host always answers, so it is never suspect).
  tids = zeros (0, 1);
  if (count <= 0)
    return;
  endif
  if (! isempty (suspect))
    known = vexa_hosts ();
    if (isempty (hosts)), hosts = {known.name}; endif
    hosts = setdiff (hosts, {known(ismember ([known.tid], suspect)).name}, "stable");
    if (isempty (hosts))
      return;
    endif
  endif
  try
    tids = vexa_pool ("add", count, hosts);
  catch e
    if (isempty (vexa_pool ("list")))
      error ("vexa:noWorkers", "vexa_cellfun: every worker is gone and none could be started: %s", e.message);
    endif
  end_try_catch
endfunction
