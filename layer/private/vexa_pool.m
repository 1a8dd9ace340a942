function tids = vexa_pool (op, varargin)
  ## The workers of vexa_cellfun, kept between calls. Their ids live in the
  ## environment (VEXA_POOL_TIDS), which `clear all` leaves alone, so that no
  ## worker is forgotten while it still runs.
  ##   vexa_pool ("get", n, hosts)  n live workers (on those hosts), started as needed
  ##   vexa_pool ("add", n, hosts)  n more workers (on those hosts), the new ids
  ##   vexa_pool ("drop", tid)      a worker that ended or was killed
  ##   vexa_pool ("close")          every worker told to leave
  ##   vexa_pool ("forget")         the virtual machine is gone: nothing to tell
  ##   vexa_pool ("list")           the ids kept
  tids = sscanf (getenv ("VEXA_POOL_TIDS"), "%d");
  switch (op)
    case "get"
      [n, hosts] = varargin{:};
      tids = tids(arrayfun (@(t) vexa (402, t) == 0, tids));
      usable = tids;
      if (! isempty (hosts))
        known = vexa_hosts ();
        wanted = [known(ismember ({known.name}, hosts)).tid];
        usable = tids(ismember (arrayfun (@(t) vexa (406, t), tids), wanted));
      endif
      if (numel (usable) < n)
        opts = {};
        if (! isempty (hosts)), opts = {"Hosts", hosts}; endif
        started = vexa_spawn (n - numel (usable), "vexa_cellfun_worker", opts{:});
        tids = [tids; started];
        usable = [usable; started];
      endif
      keep (tids);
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
      tids = started;
    case "drop"
      tids = tids(tids != varargin{1});
      keep (tids);
    case "close"
      for t = tids'
        vexa (2000, t, 7199, []);
      endfor
      keep ([]);
    case "forget"
      keep ([]);
    case "list"
  endswitch
endfunction

function keep (tids)
  setenv ("VEXA_POOL_TIDS", sprintf ("%d ", tids));
endfunction
