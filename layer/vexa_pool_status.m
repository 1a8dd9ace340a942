## -*- texinfo -*-
## @deftypefn {} {@var{s} =} vexa_pool_status ()
## The pool's workers now: a struct array, one element per worker, with
## fields @code{Tid} (its task id), @code{Host}, @code{Pid} (its process id
## on its host; NaN where its host is not asked, a host suspected lost),
## @code{State} (@qcode{"starting"}, @qcode{"idle"} or @qcode{"busy"}),
## @code{What} (what it runs: the map's items, as @qcode{"item 17"} or
## @qcode{"items 9 to 16"}, or the future, as @qcode{"future 4"}; empty when
## idle) and @code{Elapsed} (seconds on it, 0 when idle). Without an output
## it prints a line per worker. It asks the daemons, nothing of the workers,
## and can be called from an @qcode{"OnResult"} or @code{vexa_after_each}
## callback while a map or futures run.
##
## @example
## @group
## F = vexa_parfeval (@@() pause (5), 0);
## vexa_pool_status ()
##   @print{} t40002  vm  pid 1234  busy  future 1  (0.3 s)
## @end group
## @end example
## @seealso{vexa_pool_workers, vexa_map_report, vexa_parfeval}
## @end deftypefn

function s = vexa_pool_status ()
  s = struct ("Tid", {}, "Host", {}, "Pid", {}, "State", {}, "What", {}, "Elapsed", {});
  if (vexa_member ())
    if (vexa_futures ("live"))
      vexa_futures ("pump", [], 0, "vexa_pool_status");   # futures that ended are seen so
    endif
    tids = vexa_pool ("list");
    starting = vexa_pool ("starting");
    [ftids, fids, fsecs] = vexa_futures ("running");
    doing = vexa_worker_doing ("get");
    hosts = vexa_hosts ();
    at = arrayfun (@(t) vexa (406, t), tids);
    pids = NaN (size (tids));
    suspect = vexa_pool ("suspects");
    for h = unique (at(:))'
      if (any (suspect == h))
        continue;                         # its daemon may not answer: not asked
      endif
      [st, ~, ids, ~, ~, ~, ~, p] = vexa (405, h);
      if (st >= 0)
        [found, where] = ismember (tids, ids);
        pids(found) = p(where(found));
      endif
    endfor
    for k = 1:numel (tids)
      t = tids(k);
      e = struct ("Tid", t, "Host", "", "Pid", pids(k), "State", "idle", "What", "", "Elapsed", 0);
      named = find ([hosts.tid] == at(k), 1);
      if (! isempty (named)), e.Host = hosts(named).name; endif
      if (any (starting == t))
        e.State = "starting";
      elseif (any (ftids == t))
        j = find (ftids == t, 1);
        [e.State, e.What, e.Elapsed] = deal ("busy", sprintf ("future %d", fids(j)), fsecs(j));
      elseif (any (doing.tid == t))
        j = find (doing.tid == t, 1);
        [e.State, e.What, e.Elapsed] = deal ("busy", doing.what{j}, toc (doing.since(j)));
      endif
      s(end + 1) = e;
    endfor
  endif
  s = s(:);
  if (nargout == 0)
    for e = s'
      printf ("t%x  %s  pid %d  %s  %s  (%.1f s)\n", e.Tid, e.Host, e.Pid, e.State, e.What, e.Elapsed);
    endfor
    clear s;
  endif
endfunction
