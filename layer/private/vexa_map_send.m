function s = vexa_map_send (s, w)
  ## The next chunk of map S's queue to its free worker W: items as large as
  ## vexa_map_chunk says, the function's key alone where the worker holds it
  ## and all it needs, large arrays lent to a worker of this host or sent
  ## over a direct route. A chunk that cannot be sent goes back item by
  ## item, and an item alone that cannot be sent fails (vexa:sendFailed); a
  ## daemon gone raises vexa:noDaemon.
  P = vexa_protocol ();
  CHUNK_SECONDS = 0.05;                 # about this much work a message
  DIRECT_FROM = 2^20;                   # bytes in a message
  [ids, s.queue] = vexa_map_chunk (s.queue, s.fixed, s.item_time, CHUNK_SECONDS, numel (s.workers), s.item_bytes, s.left);
  if (isempty (s.scalar_args))
    ## A classdef object cannot travel: its item fails at once, saying so,
    ## before the packer is asked (and prints its own lines).
    cls = vexa_unsendable (s.args(ids, :));
    for k = find (! cellfun ("isempty", cls))'
      s.rec = vexa_map_record ("failed", s.rec, ids(k), "vexa:sendFailed", sprintf (["vexa_cellfun: item %d holds " ...
              "a value of class %s (a classdef object), which cannot be sent to a worker; convert it to a structure first (struct (obj))"], ids(k), cls{k}));
    endfor
    ids = ids(cellfun ("isempty", cls));
    if (isempty (ids))
      return;
    endif
  endif
  tid = s.workers(w);
  task = struct ("call", s.call, "ids", ids, "fun", s.fun, "args", {s.args(ids, :)}, "nout", s.nout, ...
                 "encoding", s.encoding, "stream", s.timed, "seed", s.opts.Seed, "scalars", true, ...
                 "effect", s.opts.ForEffect, "context", vexa_user_context ());
  if (! isempty (s.scalar_args))
    task.args = cell (numel (ids), 0);
    task.scalar_args = cellfun (@(col) col(ids), s.scalar_args, "UniformOutput", false);
  endif
  as_it_is = s.ready(w) && ! any (cellfun ("isclass", task.args(:), "struct") | cellfun ("isclass", task.args(:), "cell"));
  if (as_it_is)
    task = rmfield (task, "fun");
    task.fun_key = s.box.key;
  else
    [s.box, task] = vexa_ship ("for", s.box, task, tid);
  endif
  status = -1;
  local = vexa (406, tid) == s.here;
  lent = [];
  if (s.lend && local && ! isempty (task))
    task.lend_back = true;
    [task.args, lent] = vexa_lend ("out", task.args);
    if (! isempty (lent)), task.lent = lent; endif
  endif
  direct = isempty (lent) && s.item_bytes * numel (ids) >= DIRECT_FROM && s.route != 3 && local;
  if (direct), vexa (201, 1, 3); endif
  if (! isempty (task))
    status = vexa (2000, tid, P.TASK, task, "", s.encoding);
  endif
  if (direct), vexa (201, 1, s.route); endif
  if (status != 0)
    vexa_lost_daemon (status, "vexa_cellfun");
  endif
  if (status == 0)
    s.held{w} = ids;
    s.since(w, :) = toc (s.started);
    s.item_sent(ids) = s.since(w, 1);
    s.item_worker(ids) = tid;
    vexa_worker_doing ("set", tid, ids(1), ids(end));
    if (! as_it_is)
      vexa_ship ("sent", s.box, task, tid);
      s.ready(w) = true;
    endif
  elseif (numel (ids) > 1)
    s.queue = [num2cell(ids), s.queue];   # one by one: only the items that cannot go fail
  else
    ## Sending it again would fail again (a value the host cannot save,
    ## such as a classdef object): the item fails.
    [~, text] = vexa_strerror (status);
    s.rec = vexa_map_record ("failed", s.rec, ids, "vexa:sendFailed", ...
                             sprintf ("vexa_cellfun: item %d could not be sent to a worker: %s", ids, text));
  endif
endfunction
