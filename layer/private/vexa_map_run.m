function rec = vexa_map_run (fun, args, n, nout, opts)
  ## The map itself, inside the pool's context: items out to free workers
  ## (vexa_map_send), results in and checked (vexa_map_take), their outputs
  ## into the record of the items (vexa_map_read), lost workers and items
  ## over their time through the retry rule (vexa_map_reap), until every
  ## item is done or the first failing one is known. REC is that record
  ## (vexa_map_record), which the result is built from. Every wait in it is
  ## bounded and yields to Ctrl-C, and the loop ends: an item is tried twice
  ## at most, a map whose workers are all gone and cannot be replaced raises
  ## vexa:noWorkers, one whose daemon is gone vexa:noDaemon. However the call
  ## ends, workers still busy with its items are stopped (vexa_map_stop).
  persistent running;                   # a map at a time: its workers are all this one's
  if (nargin == 1)                      # vexa_map_run ("ended"), as the map's call ends
    running = false;
    return;
  endif
  if (! isempty (running) && running)
    error ("vexa:nestedMap", ["vexa_cellfun: called while another map runs (from its OnResult or a " ...
                              "callback): start a future there with vexa_parfeval instead, or map after it ends"]);
  endif
  running = true;
  over = onCleanup (@() vexa_map_run ("ended"));
  s = start (fun, args, n, nout, opts);
  shipped = onCleanup (@() vexa_ship ("close"));
  unwind_protect
    while (true)
      if (any (s.joining))
        s.joining(vexa_in (s.workers, vexa_pool ("settle", false))) = false;
      endif
      ## Hand out to every free worker; SENDING marks the one a chunk goes
      ## to, so that an interrupt in the middle of the send stops it too.
      s.left = sum (cellfun ("numel", s.queue));
      for w = find (cellfun ("isempty", s.held) & ! s.joining)'
        if (isempty (s.queue)), break; endif
        s.sending = w;
        s = vexa_map_send (s, w);
      endfor
      s.sending = 0;
      if (! isempty (s.taken))
        s = vexa_map_read (s);
      endif
      if (s.hooked)
        s = vexa_map_hooks (s, false);
      endif
      ## cellfun stops at the first item that fails: without a handler that
      ## one's error is raised once every item before it is done.
      bad = s.rec.bad;
      if (all (s.rec.done) || (isempty (opts.ErrorHandler) && bad <= n && all (s.rec.done(1:bad - 1))))
        break;
      endif
      s = vexa_map_take (s);
      ## No item after the first that failed is handed out any more.
      if (isempty (opts.ErrorHandler) && s.rec.bad <= n)
        s.queue = s.queue(cellfun (@(ids) min (ids) < s.rec.bad, s.queue));
      endif
      s = vexa_map_reap (s);
      if (opts.Verbose)
        s.progress = vexa_progress ("update", s.progress, sum (s.rec.done), failed (s), numel (s.workers));
      endif
    endwhile
  unwind_protect_cleanup
    vexa_map_stop (s);
    vexa_worker_doing ("clear", []);
    if (! isempty (s.keep))             # what came is kept, however the call ends
      s.opts.OnResult = [];
      s = vexa_map_hooks (s, true);
    endif
  end_unwind_protect
  report (s);
  if (! isempty (s.item_time) && ! s.timed)
    vexa_item_times (s.box.key, s.item_time);
  endif
  if (opts.Verbose)
    vexa_progress ("finish", s.progress, n, failed (s), numel (s.workers));
  endif
  vexa_pool ("release");
  rec = s.rec;
endfunction

## The map's state: its workers and what each holds, the queue of items,
## their tries, the record of their outcomes, and what the sends need.
function s = start (fun, args, n, nout, opts)
  if (isempty (opts.Workers))
    opts.Workers = vexa_workers_plan ("total", opts.Hosts);   # one worker a processor of each host
  endif
  s.nworkers = min (n, opts.Workers);
  ## Workers started for this call on this host are not waited for: each
  ## takes items once it has joined (JOINING until then; one that ends
  ## first stays so until its exit is reported, and is dropped then).
  [workers, narch, starting] = vexa_pool ("get", s.nworkers, opts.Hosts, true);
  s.workers = workers;
  s.joining = vexa_in (workers, starting);
  ## No conversion when every host is of one architecture, and large arrays
  ## go from where they are (in place).
  s.encoding = merge (narch == 1, 2, 0);
  s.here = vexa (406, vexa (400));
  s.suspect = vexa_map_suspects (opts.Hosts);   # hosts of workers over their time: none started there
  ## Large items go to this host's workers over a direct route (a socket
  ## between the two, not through the daemon), never to another host's,
  ## whose daemon might not answer; the caller's route is left as it was.
  s.route = vexa (200, 1);
  s.item_bytes = sizeof (args) / max (n, 1);
  s.timed = ! isempty (opts.Timeout);
  ## Large arrays between this Octave and its host's workers are lent (read
  ## out of the owner's memory), both ways; not for items one by one, whose
  ## results come before the worker's next task.
  s.lend = opts.Lend && ! s.timed && vexa_lend ("allowed");
  ## Items go in chunks sized from the measured time of an item, unless
  ## ChunkSize fixes them; with a Timeout, one by one.
  s.fixed = opts.ChunkSize;
  if (isempty (s.fixed) && s.timed), s.fixed = 1; endif
  s.queue = {1:n};
  s.left = n;
  s.call = vexa_new_key ();
  s.box = vexa_ship ("open", [], fun, s.encoding, vexa_attached ("vexa_cellfun", opts.AttachedFiles, fun));   # the function and constants, once per worker
  s.item_time = [];                     # seconds per item, as measured so far
  if (! s.timed)
    s.item_time = vexa_item_times (s.box.key);   # or as the last map of this function measured it
  endif
  s.rec = vexa_map_record ("new", n);
  s.tries = zeros (n, 1);
  s.held = cell (numel (workers), 1);   # the items each worker has now
  s.since = zeros (numel (workers), 2); # when its current item started, when it was sent anything
  s.ready = vexa_ship ("ready", s.box, workers);   # holds the function and all it needs: tasks go as they are
  s.sending = 0;
  s.started = tic ();
  s.shown = 0;
  s.former = zeros (0, 1);              # workers replaced in this call
  ## Items whose arguments are all scalars of one class a column go with
  ## them as one array a column.
  s.scalar_args = vexa_scalar_columns ("of", args);
  s.taken = {};                         # results checked, their outputs not yet read
  s.waiting = false (n, 1);             # their items
  [s.fun, s.args, s.n, s.nout, s.opts] = deal (fun, args, n, nout, opts);
  ## What the call's report (vexa_map_report) says of each item: when its
  ## last try went, when its result came, to which worker.
  s.item_sent = zeros (n, 1);
  s.item_came = zeros (n, 1);
  s.item_worker = zeros (n, 1);
  ## Outcomes handed on as they come (vexa_map_hooks): OnResult, and the
  ## checkpoint file of a call that keeps one (opts.Keep, from vexa_cellfun).
  s.keep = opts.Keep;
  s.hooked = ! (isempty (opts.OnResult) && isempty (s.keep));
  s.called = 0;
  s.kept_chunks = 0;
  if (opts.Verbose)
    s.progress = vexa_progress ("start", "vexa_cellfun", n, "items");
  endif
endfunction

function k = failed (s)
  k = sum (s.rec.done & ! cellfun ("isempty", s.rec.err));
endfunction

## The map's record for vexa_map_report: one element per item of the call
## (a map that ran only what its checkpoint lacked: those items), kept as
## its columns: the report is made, its hosts named, when it is asked for.
function report (s)
  index = (1:s.n)';
  if (! isempty (s.keep))
    index = s.keep.index(:);
  endif
  finish = s.item_came;
  finish(s.rec.done & finish == 0) = toc (s.started);   # failed on this side
  tries = s.tries + (s.item_came > 0 | (s.rec.done & s.tries == 0));   # the try whose result came, or one not sent
  vexa_last_map ("set", index, s.item_worker, s.item_sent, finish, tries, ! cellfun ("isempty", s.rec.err));
endfunction
