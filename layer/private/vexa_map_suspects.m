function suspect = vexa_map_suspects (hosts)
  ## The hosts (their daemons' ids) that did not answer in time in an earlier
  ## call, or were found without a daemon when this one started its workers,
  ## and a warning naming those among HOSTS (all, when empty): no worker is
  ## started or used there in this call.
  suspect = vexa_pool ("suspects");
  if (isempty (suspect))
    return;
  endif
  known = vexa_hosts ();
  names = {known(ismember ([known.tid], suspect)).name};
  if (! isempty (hosts)), names = intersect (names, hosts); endif
  if (! isempty (names))
    warning ("vexa:hostSuspect", "vexa_cellfun: %s did not answer in time, or has no daemon: no worker runs there", ...
             strjoin (names, ", "));
  endif
endfunction
