function [state, started] = vexa_pool_grow (state, n, hosts, wait)
  ## N more workers for the pool, the new ids. With WAIT, on HOSTS (names;
  ## the daemons' own placement when empty) without the suspect ones and
  ## those found without a daemon, once all have joined; without, on the
  ## one host HOSTS names (this one), not waited for: they are the pool's
  ## start in progress (PENDING) until "settle" sees them join. Each one's
  ## exit is reported to the pool (EXITED), asked for once, here.
  if (wait)
    [hosts, dead] = vexa_pool_hosts (hosts, state.suspect, state.tids);
    state.suspect = union (state.suspect, dead);   # warned of by the map, and left alone after
    started = vexa_pool_spawn (n, hosts);
  else
    [started, state.pending] = vexa_pool_spawn (n, cellstr (hosts), false);
    state.pending.joined = false;        # none of them yet
  endif
  state.tids = [state.tids; started];
  vexa_notify ("TaskExit", vexa_protocol ().EXITED, started);
endfunction
