function [out, err, flat] = vexa_map_run (fun, args, n, nout, opts)
  ## The map itself, inside the pool's context: items out to free workers,
  ## results in and checked, lost items through the retry rule, until every
  ## item is done. Every wait in it is bounded, and the loop ends: an item
  ## is tried twice at most, and a map whose workers are all gone and cannot
  ## be replaced raises vexa:noWorkers.
  P = vexa_protocol ();
  PING_AFTER = 30;                      # seconds of silence before a busy worker is pinged
  if (isempty (opts.Workers))
    opts.Workers = vexa_workers_plan ("total", opts.Hosts);   # one worker a processor of each host
  endif
  nworkers = min (n, opts.Workers);
  ## Workers started for this call on this host are not waited for: each
  ## takes items once it has joined (JOINING until then; one that ends
  ## first stays so until its exit is reported, and is dropped then).
  [workers, narch, starting] = vexa_pool ("get", nworkers, opts.Hosts, true);
  joining = vexa_in (workers, starting);
  ## No conversion when every host is of one architecture, and large arrays
  ## go from where they are (in place).
  encoding = merge (narch == 1, 2, 0);
  here = vexa (406, vexa (400));
  suspect = vexa_map_suspects (opts.Hosts);   # hosts of workers over their time: none started there
  ## Large items go to this host's workers over a direct route (a socket
  ## between the two, not through the daemon), never to another host's,
  ## whose daemon might not answer; the caller's route is left as it was.
  route = vexa (200, 1);
  direct_from = 2^20;                   # bytes in a message
  item_bytes = sizeof (args) / max (n, 1);
  timed = ! isempty (opts.Timeout);
  ## Large arrays between this Octave and its host's workers are lent (read
  ## out of the owner's memory), both ways; not for items one by one, whose
  ## results come before the worker's next task.
  lend = opts.Lend && ! timed && vexa_lend ("allowed");
  DENIED = -8;                          # PvmDenied
  ## Items go in chunks sized from the measured time of an item (about
  ## CHUNK_SECONDS of work a message, and no more than an even share of
  ## what is left), unless ChunkSize fixes them; with a Timeout, one by one.
  CHUNK_SECONDS = 0.05;
  fixed = opts.ChunkSize;
  if (isempty (fixed) && timed), fixed = 1; endif
  queue = {1:n};
  call = vexa_new_key ();
  box = vexa_ship ("open", [], fun, encoding, vexa_attached ("vexa_cellfun", opts.AttachedFiles, fun));   # the function and constants, once per worker
  shipped = onCleanup (@() vexa_ship ("close"));
  item_time = [];                        # seconds per item, as measured so far
  if (! timed)
    item_time = vexa_item_times (box.key);   # or as the last map of this function measured it
  endif
  out = cell (n, nout);
  err = cell (n, 1);
  ## FLAT: the outputs as an array a column, while every result came so
  ## (scalars of one class a column, no errors); {} once one did not.
  flat = cell (1, nout);
  done = false (n, 1);
  tries = zeros (n, 1);
  held = cell (numel (workers), 1);     # the items each worker has now
  since = zeros (numel (workers), 2);   # when its current item started, when it was sent anything
  ready = vexa_ship ("ready", box, workers);   # holds the function and all it needs: tasks go as they are
  started = tic ();
  shown = 0;
  bad = Inf;                             # the first item that failed
  former = [];                           # workers replaced in this call
  ## Items whose arguments are all scalars of one class a column go with
  ## them as one array a column.
  scalar_args = vexa_scalar_columns ("of", args);
  taken = {};                            # results checked, their outputs not yet read
  waiting = false (n, 1);                # their items
  while (true)
    if (any (joining))
      joining(vexa_in (workers, vexa_pool ("settle", false))) = false;
    endif
    ## Hand out to every free worker.
    left = sum (cellfun ("numel", queue));
    for w = 1:numel (workers)
      if (isempty (held{w}) && ! isempty (queue) && ! joining(w))
        [ids, queue] = vexa_map_chunk (queue, fixed, item_time, CHUNK_SECONDS, numel (workers), item_bytes, left);
        task = struct ("call", call, "ids", ids, "fun", fun, "args", {args(ids, :)}, "nout", nout, ...
                       "encoding", encoding, "stream", timed, "seed", opts.Seed, "scalars", true, ...
                       "effect", opts.ForEffect, "context", vexa_user_context ());
        if (! isempty (scalar_args))
          task.args = cell (numel (ids), 0);
          task.scalar_args = cellfun (@(col) col(ids), scalar_args, "UniformOutput", false);
        endif
        as_it_is = ready(w) && ! any (cellfun ("isclass", task.args(:), "struct") | cellfun ("isclass", task.args(:), "cell"));
        if (as_it_is)
          task = rmfield (task, "fun");
          task.fun_key = box.key;
        else
          [box, task] = vexa_ship ("for", box, task, workers(w));
        endif
        status = -1;
        local = vexa (406, workers(w)) == here;
        lent = [];
        if (lend && local && ! isempty (task))
          task.lend_back = true;
          [task.args, lent] = vexa_lend ("out", task.args);
          if (! isempty (lent)), task.lent = lent; endif
        endif
        direct = isempty (lent) && item_bytes * numel (ids) >= direct_from && route != 3 && local;
        if (direct), vexa (201, 1, 3); endif
        if (! isempty (task))
          status = vexa (2000, workers(w), P.TASK, task, "", encoding);
        endif
        if (direct), vexa (201, 1, route); endif
        if (status == 0)
          held{w} = ids;
          since(w, :) = toc (started);
          if (! as_it_is)
            vexa_ship ("sent", box, task, workers(w));
            ready(w) = true;
          endif
        elseif (numel (ids) > 1)
          queue = [num2cell(ids), queue];   # one by one: only the items that cannot go fail
        else
          ## Sending it again would fail again (a value the host cannot
          ## save, such as a classdef object): the item fails.
          [~, text] = vexa_strerror (status);
          err{ids} = struct ("message", sprintf ("vexa_cellfun: item %d could not be sent to a worker: %s", ...
                                                 ids, text), "identifier", "vexa:sendFailed");
          done(ids) = true;
          bad = min (bad, ids);
        endif
      endif
    endfor
    ## The outputs of the results taken, once their workers have more to do:
    ## large arrays a worker lent are read now (it keeps its last two
    ## results), while it works on its next items, all in one read.
    borrowing = find (cellfun (@(t) isfield (t{1}, "lent") && ! isfield (t{1}, "unborrowed"), taken));
    if (! isempty (borrowing))
      [outs, statuses] = vexa_lend ("in_many", cellfun (@(t) {t{1}.out, t{1}.lent, t{2}}, taken(borrowing), ...
                                                        "UniformOutput", false));
    endif
    for r = 1:numel (taken)
      [m, src, per] = taken{r}{:};
      ids = m.ids(:)';
      waiting(ids) = false;
      ## Arrays the worker could not read here, or this side there: the
      ## items again, with every array in the messages.
      status = 0;
      if (isfield (m, "unborrowed"))
        status = m.unborrowed;
      elseif (isfield (m, "lent"))
        b = find (borrowing == r);
        m.out = outs{b};
        status = statuses(b);
      endif
      if (! (isnumeric (status) && isscalar (status) && status == 0))   # isequal costs 40 us a result
        if (lend)                         # once free of a try: nothing is lent from now on
          queue = [{ids}, queue];
        else
          [queue, tries, err, done, bad] = vexa_map_retry (ids, false, opts.Timeout, queue, tries, err, done, bad);
        endif
        lend = false;
        if (isequal (status, DENIED)), vexa_lend ("refused"); endif
        continue;
      endif
      if (isfield (m, "scalars"))
        out(ids, :) = vexa_scalar_columns ("cells", m.scalars);
        for j = 1:nout
          if (! isempty (flat))
            if (isempty (flat{j})), flat{j} = m.scalars{j}([]); endif
            if (strcmp (class (flat{j}), class (m.scalars{j})))
              flat{j}(ids, 1) = m.scalars{j}(:);
            else
              flat = {};
            endif
          endif
        endfor
        if (! all (cellfun ("isempty", m.err))), flat = {}; endif
      else
        out(ids, :) = m.out;
        flat = {};
      endif
      if (isempty (m.err))                # none failed
        err(ids) = {[]};
      else
        err(ids) = m.err(:);
      endif
      done(ids) = true;
      if (isfield (m, "lent"))
        bad = first_failed (m, ids, bad);   # the others counted as they came
      endif
      if (! isempty (m.txt))
        fputs (stdout, m.txt);
      endif
      if (! isempty (per))
        item_time = merge (isempty (item_time), per, (item_time + per) / 2);
      endif
    endfor
    taken = {};
    ## cellfun stops at the first item that fails: without a handler that
    ## one's error is raised once every item before it is done.
    if (all (done) || (isempty (opts.ErrorHandler) && bad <= n && all (done(1:bad - 1))))
      break;
    endif
    ## Results: all that have come, in one call, so that none waiting here
    ## has its item taken for one over its time. Each is checked, and its
    ## worker is free again.
    [results, ~, ~, srcs] = vexa (2002, -1, P.RESULT, n, merge (any (joining), 0.002, 0.25));
    for r = 1:numel (results)
      m = results{r};
      w = find (workers == srcs(r), 1);
      if (isempty (w) && ismember (srcs(r), former))
        continue;                           # a worker replaced in this call, finishing late
      endif
      why = vexa_map_check (m, call, n, nout, held, w, srcs(r), true);
      if (! isempty (why))
        if (! strcmp (why, "earlier call"))
          warning ("vexa:strayMessage", "vexa_cellfun: a result %s was dropped", why);
        endif
        continue;
      endif
      ids = m.ids(:)';
      per = [];
      if (! timed && ! isfield (m, "unborrowed"))   # its whole chunk, in this time
        per = vexa_item_time (m, (toc (started) - since(w, 1)) / numel (ids));
      endif
      if (! isfield (m, "unborrowed") && ! isfield (m, "lent"))
        bad = first_failed (m, ids, bad);   # its outputs are as good as read
      endif
      taken{end + 1} = {m, srcs(r), per};
      waiting(ids) = true;
      if (numel (ids) == numel (held{w}))   # its whole share (checked: distinct items it holds)
        held{w} = [];
      else
        held{w} = held{w}(! vexa_in (held{w}, ids));
      endif
      since(w, 1) = toc (started);          # its next item starts now
    endfor
    ## No item after the first that failed is handed out any more.
    if (isempty (opts.ErrorHandler) && bad <= n)
      queue = queue(cellfun (@(ids) min (ids) < bad, queue));
    endif
    ## A worker busy for long is sent a word (which it skips): should its
    ## host's daemon be dead, only something sent there has the daemons
    ## notice, and then the worker's exit is reported.
    for w = find (! cellfun ("isempty", held) & toc (started) - since(:, 2) > PING_AFTER)'
      vexa (2000, workers(w), P.PING, []);
      since(w, 2) = toc (started);
    endfor
    ## Workers that ended (or whose host went), and items over their time.
    gone = vexa_pool ("exited");
    late = [];
    if (timed)
      late = find (! cellfun ("isempty", held) & toc (started) - since(:, 1) > opts.Timeout)';
    endif
    stopped = [];
    if (! (isempty (gone) && isempty (late)))   # unique and ismember cost 0.2 ms a turn
      stopped = unique ([find(vexa_in (workers, gone))' late]);
    endif
    for w = stopped
      ids = held{w};
      what = "ended";
      over = ismember (w, late);
      if (over)
        ## A worker here is killed. One on another host is left alone, and
        ## its host takes no new worker: should that host's daemon be dead,
        ## anything sent there (a kill too) sits in this daemon's queue and
        ## slows all its traffic until the daemons give the host up.
        host = vexa (406, workers(w));
        if (host == here)
          vexa (304, workers(w));
          what = "was over its time and is killed";
        else
          suspect = union (suspect, host);
          vexa_pool ("suspect", host);      # and in the calls after this one
          vexa_pool ("abandon", workers(w));
          what = "was over its time and is left (its host may be lost)";
        endif
      endif
      [queue, tries, err, done, bad] = vexa_map_retry (ids, over, opts.Timeout, queue, tries, err, done, bad);
      if (opts.Verbose)
        printf ("vexa_cellfun: worker t%x %s; its %d unfinished items go to other workers\n", ...
                workers(w), what, numel (ids));
      endif
      vexa_pool ("drop", workers(w));
      if (joining(w))                    # it ended before it joined
        vexa_pool ("settle", false);       # the last of a start none of which joined: why, raised
        nworkers -= 1;                     # else the call goes on without it
      endif
      former(end + 1) = workers(w);
      held{w} = [];
      workers(w) = 0;
    endfor
    ## Workers for what is left (items whose results wait to be read are not).
    if (any (workers == 0) || (isempty (workers) && ! all (done | waiting)))
      keep = workers != 0;
      workers = workers(keep); held = held(keep); since = since(keep, :); ready = ready(keep); joining = joining(keep);
      if (! all (done | waiting))
        replaced = vexa_map_replace (nworkers - numel (workers), opts.Hosts, suspect);
        workers = [workers; replaced];
        held = [held; cell(numel (replaced), 1)];
        since = [since; zeros(numel (replaced), 2)];
        ready = [ready; false(numel (replaced), 1)];
        joining = [joining; false(numel (replaced), 1)];
        if (isempty (workers))
          error ("vexa:noWorkers", ["vexa_cellfun: every worker is gone and none could be started " ...
                                    "on a host that still answers; see vexa_hosts ()"]);
        endif
      endif
    endif
    if (opts.Verbose && toc (started) - shown >= 2)
      shown = toc (started);
      rate = sum (done) / shown;
      printf ("vexa_cellfun: %d of %d items, %.1f items/s, about %.0f s left, %d workers\n", ...
              sum (done), n, rate, (n - sum (done)) / max (rate, eps), numel (workers));
    endif
  endwhile
  if (! isempty (item_time) && ! timed)
    vexa_item_times (box.key, item_time);
  endif
  if (opts.Verbose)
    printf ("vexa_cellfun: %d items in %.1f s on %d workers\n", n, toc (started), numel (workers));
  endif
  vexa_pool ("release");
endfunction

## BAD, or the first of the items IDS whose result M holds an error.
function bad = first_failed (m, ids, bad)
  if (! isempty (m.err))
    bad = min ([bad; ids(! cellfun ("isempty", m.err(:)'))(:)]);
  endif
endfunction
