function tids = vexa_pool (op, varargin)
  ## The workers of vexa_cellfun, kept between calls. Their ids live in the
  ## environment (VEXA_POOL_TIDS), which `clear all` leaves alone, so that no
  ## worker is forgotten while it still runs. Nothing here asks another host
  ## (a host whose daemon stopped answering holds every question put to it for
  ## minutes): a worker's end is learnt from its exit notification (EXITED,
  ## asked for once, at its start: every request stays with the daemon until
  ## the task ends, and each gives a message then), and a worker of this host
  ## is also asked after, should a receive of the caller's have taken that.
  ##   vexa_pool ("get", n, hosts)  n live workers (on those hosts), started as needed
  ##   vexa_pool ("add", n, hosts)  n more workers (on those hosts), the new ids
  ##   vexa_pool ("exited")         the kept workers reported ended (and dropped)
  ##   vexa_pool ("drop", tid)      a worker that ended or was killed
  ##   vexa_pool ("abandon", tid)   a worker left busy (its host may be lost): no
  ##                                more work, and nothing sent there for now
  ##   vexa_pool ("release")        the abandoned workers whose hosts are still
  ##                                listed told to leave (should such a host be
  ##                                dead, that is what has the daemons notice)
  ##   vexa_pool ("close")          every worker told to leave, and their exit
  ##                                notifications taken (5 s at most), so that
  ##                                none comes to a receive of the caller's
  ##   vexa_pool ("forget")         the virtual machine is gone: nothing to tell
  ##   vexa_pool ("list")           the ids kept
  EXITED = 7190; STOP = 7199;
  tids = sscanf (getenv ("VEXA_POOL_TIDS"), "%d");
  switch (op)
    case "get"
      [n, hosts] = varargin{:};
      live_hosts = vexa_hosts ();
      vexa_pool ("exited");
      tids = sscanf (getenv ("VEXA_POOL_TIDS"), "%d");
      at = arrayfun (@(t) vexa (406, t), tids);     # each worker's host
      gone = at == vexa (406, vexa (400));   # this host's daemon answers at once
      gone(gone) = arrayfun (@(t) vexa (402, t) < 0, tids(gone));
      tids = tids(! gone); at = at(! gone);
      listed = ismember (at, [live_hosts.tid]);
      tids = tids(listed); at = at(listed);
      usable = tids;
      if (! isempty (hosts))
        usable = tids(ismember (at, [live_hosts(ismember ({live_hosts.name}, hosts)).tid]));
      endif
      keep (tids);
      if (numel (usable) < n)
        usable = [usable; vexa_pool("add", n - numel (usable), hosts)];
      endif
      tids = usable(1:n);
    case "add"
      [n, hosts] = varargin{:};
      if (! isempty (hosts))
        hosts = hosts(ismember (hosts, {vexa_hosts().name}));   # a lost host takes no new workers
        if (isempty (hosts))
          error ("vexa:noWorkers", "none of the hosts asked for is in the virtual machine any more");
        endif
      endif
      opts = {};
      if (! isempty (hosts)), opts = {"Hosts", hosts}; endif
      started = vexa_spawn (n, "vexa_cellfun_worker", opts{:});
      keep ([tids; started]);
      vexa_notify ("TaskExit", EXITED, started);
      tids = started;
    case "exited"
      gone = [];
      while (vexa (808, -1, EXITED) > 0)
        [~, tid] = vexa (705, 1, 1);
        gone(end + 1, 1) = tid;
      endwhile
      keep (tids(! ismember (tids, gone)));
      tids = intersect (tids, gone);
    case "drop"
      tids = tids(tids != varargin{1});
      keep (tids);
    case "abandon"
      keep (tids(tids != varargin{1}));
      setenv ("VEXA_POOL_LEFT", [getenv("VEXA_POOL_LEFT") sprintf(" %d", varargin{1})]);
    case "release"
      left = sscanf (getenv ("VEXA_POOL_LEFT"), "%d");
      left = left(ismember (arrayfun (@(t) vexa (406, t), left), [vexa_hosts().tid]));
      for t = left'
        vexa (2000, t, STOP, []);
      endfor
      setenv ("VEXA_POOL_LEFT", "");
    case "close"
      for t = tids'
        vexa (2000, t, STOP, []);
      endfor
      keep ([]);
      vexa_pool ("release");
      waiting = tic ();
      while (! isempty (tids) && toc (waiting) < 5)
        if (vexa (809, -1, EXITED, 0, 100000) > 0)
          [~, tid] = vexa (705, 1, 1);
          tids(tids == tid) = [];
        endif
      endwhile
      while (vexa (808, -1, EXITED) > 0)
      endwhile
    case "forget"
      keep ([]);
      setenv ("VEXA_POOL_LEFT", "");
    case "list"
  endswitch
endfunction

function keep (tids)
  setenv ("VEXA_POOL_TIDS", sprintf ("%d ", tids));
endfunction
