function hosts = vexa_pool_hosts (hosts, suspect)
  ## The hosts a pool grows on: HOSTS (names; the daemons' own placement
  ## over every host when empty) without the SUSPECT ones (daemons' ids),
  ## which did not answer in time, and without those no longer in the
  ## virtual machine; vexa:noWorkers when none is left.
  known = vexa_hosts ();
  suspects = {known(ismember ([known.tid], suspect)).name};
  if (! isempty (suspects))
    if (isempty (hosts)), hosts = {known.name}; endif
    hosts = setdiff (hosts, suspects, "stable");
    if (isempty (hosts))
      error ("vexa:noWorkers", "every host asked for did not answer in time before (%s); see vexa_hosts ()", ...
             strjoin (suspects, ", "));
    endif
  endif
  if (! isempty (hosts))
    hosts = hosts(ismember (hosts, {known.name}));   # a lost host takes no new workers
    if (isempty (hosts))
      error ("vexa:noWorkers", "none of the hosts asked for is in the virtual machine any more");
    endif
  endif
endfunction
