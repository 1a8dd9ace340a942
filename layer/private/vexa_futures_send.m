function [f, status] = vexa_futures_send (f, P)
  ## The futures' queued ones out to the pool's idle workers (more started,
  ## up to the pool's size, as needed), several of one function a message
  ## (batch_of); a message that cannot be sent fails its future, or has its
  ## futures go one by one. Each message sent is recorded in the statement
  ## after its send. STATUS: PvmSysErr when the daemon is gone (nothing more
  ## is sent then), else 0.
  PVM_SYS_ERR = -14;
  status = 0;
  queued = find (f.state == 0);
  if (isempty (queued))
    return;
  endif
  machine = vexa_daemon_identity ();
  if (! strcmp (f.daemon, machine))      # the futures' machine: they fail should it go
    if (! isempty (f.daemon))             # a new one since: those sent to the old one are lost
      f = vexa_futures_lost (f, find (f.state == 1), "daemon");
      f.workers = []; f.size = []; f.encoding = [];
    endif
    f.daemon = machine;
  endif
  f.workers = f.workers(vexa_in (f.workers, vexa_pool ("list")));
  if (isempty (f.size))
    f.size = vexa_workers_plan ("total", {});   # the pool's size, asked once
  endif
  want = min (f.size, numel (queued) + sum (f.state == 1));
  if (isempty (f.workers) || numel (f.workers) < want)
    f.workers = vexa_pool ("get", max (numel (f.workers), want), {});
  endif
  if (isempty (f.encoding))
    [~, ~, narch] = vexa (404);
    f.encoding = merge (narch == 1, 2, 0);   # hosts come and go rarely: asked once a pool
  endif
  encoding = f.encoding;
  box = [];
  shipped = onCleanup (@() vexa_ship ("close"));
  idle = f.workers(! vexa_in (f.workers, f.worker(f.state == 1)));
  next = 1;
  used = 0;
  for j = 1:numel (idle)
    if (next > numel (queued))
      break;
    endif
    used = j;
    batch = batch_of (f, queued(next:end), numel (idle) - j + 1);
    next += numel (batch);
    k = batch(1);
    args = cat (1, f.args{batch});
    if (isempty (args)), args = cell (numel (batch), 0); endif
    task = struct ("call", f.key, "ids", f.id(batch), "fun", f.fun{k}, "args", {args}, "nout", f.nout(k), ...
                   "encoding", encoding, "stream", false, "reply", P.FUTURE, ...
                   "context", vexa_user_context ());
    if (isempty (box) || ! strcmp (box.key, f.funkey{k}) || ! strcmp (box.files.key, f.fileskey{k}))
      box = vexa_ship ("open", [], f.fun{k}, encoding, f.files{k});
    endif
    [box, task] = vexa_ship ("for", box, task, idle(j));
    status = -1;
    if (! isempty (task))
      status = vexa (2000, idle(j), P.TASK, task, "", encoding);
    endif
    if (status == 0)
      f.state(batch) = 1; f.worker(batch) = idle(j); f.sent(batch) = toc (f.clock);
      vexa_ship ("sent", box, task, idle(j));
    elseif (status == PVM_SYS_ERR)
      return;
    elseif (numel (batch) > 1)
      f.solo(batch) = true;                # one by one: only the futures that cannot go fail
    else
      [~, text] = vexa_strerror (status);
      f = vexa_future_ended (f, k, 3, {}, struct ("message", sprintf ("vexa_parfeval: the future could not be sent to a worker: %s", text), ...
                                                  "identifier", "vexa:sendFailed"));
    endif
  endfor
  status = 0;
  f.idle = numel (idle) - used + f.size - numel (f.workers);   # free, or still to start
endfunction

## The futures to send to one worker, from CANDIDATES (queued, in order)
## shared among NWORKERS idle workers: the first, and those after it of the
## same function, outputs, number of arguments and files. A future with a
## timeout goes alone (its time is its own), as does one lost with others.
function batch = batch_of (f, candidates, nworkers)
  k = candidates(1);
  batch = k;
  if (f.solo(k) || f.timeout(k) < Inf)
    return;
  endif
  c = 1;
  if (! isempty (f.item_time))           # the arguments' bytes are work too (about 1 GB/s)
    c = round (0.05 / max (f.item_time + sizeof (f.args{k}) / 1e9, 1e-6));
  endif
  c = min (c, max (ceil (numel (candidates) / nworkers), round (c / 25)));   # 2 ms of work at least
  more = candidates(2:min (c, end));      # those alike in a run after the first
  alike = ! f.solo(more) & f.timeout(more) == Inf & f.nout(more) == f.nout(k) & cellfun ("numel", f.args(more)) == numel (f.args{k}) ...
          & strcmp (f.funkey(more), f.funkey{k}) & strcmp (f.fileskey(more), f.fileskey{k});
  batch = [k, more(1:find ([! alike, true], 1) - 1)];
endfunction
