function [state, out, narch, starting, status, failed] = vexa_pool_get (state, n, hosts, eager)
  ## N live workers (on HOSTS, names; anywhere when empty), started as
  ## needed, and NARCH, the number of data formats of the virtual machine's
  ## hosts. With EAGER, workers started on this host (a virtual machine of
  ## one host) are not waited for: STARTING, those that have not joined yet.
  ## A worker is kept while its host is listed and not suspect, and, on
  ## this host, while the daemon lists it as this task's child (this host's
  ## daemon answers at once). STATUS: negative when the daemon is gone;
  ## FAILED: an earlier start none of which joined (vexa_pool_settle).
  out = zeros (0, 1);
  narch = 1;
  starting = zeros (0, 1);
  status = 0;
  failed = [];
  if (! isempty (state.pending))
    [state, ~, status, failed] = vexa_pool_settle (state, ! eager);   # started earlier, not waited for
    if (status < 0 || ! isempty (failed))
      return;
    endif
  endif
  ## The host table asked once (each question to the daemon is a round
  ## trip), and numeric lists matched with vexa_in: part of every call.
  [s, nhosts, narch, host_tids, host_names] = vexa (404);
  vexa_check (s, "listing the hosts (404)", "vexa:noDaemon");
  host_tids = host_tids(1:nhosts);
  state.suspect = state.suspect(vexa_in (state.suspect, host_tids));   # a dropped host is no suspect
  [state, status] = vexa_pool_reports (state);
  if (status < 0)
    return;
  endif
  tids = state.tids;
  at = zeros (size (tids));                   # each worker's host
  for k = 1:numel (tids)
    at(k) = vexa (406, tids(k));
  endfor
  here = vexa (406, vexa (400));
  local = at == here;
  keep = ! local | vexa_in (tids, children_here (here));
  listed = vexa_in (at, host_tids);
  doubtful = listed & vexa_in (at, state.suspect);   # asking them could hold for minutes
  state.left = [state.left; tids(keep & doubtful)];
  state = vexa_pool_left (state, [], tids(! (keep & listed & ! doubtful)));
  tids = state.tids;
  at = at(keep & listed & ! doubtful);
  usable = tids;
  if (! isempty (hosts))
    named = ismember (cellstr (host_names(1:nhosts, :)), hosts);
    usable = tids(vexa_in (at, host_tids(named)));
  endif
  if (numel (usable) < n)
    ## One host, and every worker on it: the call can begin with the
    ## first that join, while the others start.
    if (eager && isempty (hosts) && nhosts == 1 && host_tids(1) == here && isempty (state.pending))
      [state, more] = vexa_pool_grow (state, n - numel (usable), strtrim (host_names(1, :)), false);
    else
      [state, more] = vexa_pool_grow (state, n - numel (usable), hosts, true);
    endif
    usable = [usable; more];
  endif
  out = usable(1:n);
  if (! isempty (state.pending))
    starting = state.pending.tids(vexa_in (state.pending.tids, out));
  endif
endfunction

## Tasks on this host whose parent is this task.
function tids = children_here (here)
  [s, ~, ids, parents] = vexa (405, here);
  tids = [];
  if (s >= 0)
    tids = ids(parents == vexa (400));
  endif
endfunction
