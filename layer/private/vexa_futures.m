function varargout = vexa_futures (op, varargin)
  ## The futures of vexa_parfeval, kept in this Octave (a locked function's
  ## state): each runs on a worker of the pool, and its result comes back in
  ## the pool's context under a tag of its own, so neither a map nor the
  ## caller's receives take it. A result is used only when it comes from the
  ## worker running that future, with the futures' key, in the workers' form.
  ## Nothing progresses in the background: every call here moves the futures
  ## on (hands out, takes results, notices workers that left the pool or are
  ## over a future's time), and every wait is bounded and yields to Ctrl-C.
  ## Queued futures of one function go to a worker several in a message,
  ## sized from their measured times, as the map's items do.
  ##
  ## The table (vexa_futures_table) is this function's persistent state and
  ## changes only here, each change one statement: a helper's whole result,
  ## or a receive's outputs straight into the table's inbox. Ctrl-C at any
  ## point leaves it whole: what was received is taken at the next call, and
  ## a send whose record was cut short is at worst sent again (a result for
  ## futures that ended already is let go quietly).
  ##   id = vexa_futures ("submit", fun, nout, args, files, timeout, retries)
  ##   states = vexa_futures ("pump", ids, seconds, fname)  move on, waiting up to
  ##                      SECONDS for one of IDS to end (FNAME: the caller, for errors)
  ##   states = vexa_futures ("states", ids)                not moved on
  ##   tf = vexa_futures ("live")       a future still queued or running
  ##   [tids, ids, seconds] = vexa_futures ("running")
  ##   [state, out, err] = vexa_futures ("result", id)
  ##   [k, left] = vexa_futures ("next", ids)    the first of IDS ended and not
  ##                      given yet, and those neither ended nor given
  ##   [state, out, err] = vexa_futures ("give", id)   its result, given once
  ##   vexa_futures ("cancel", ids)
  ##   vexa_futures ("forget", id)     its last copy went: its outputs go
  ##   vexa_futures ("cancel_all")     the pool is closing: the futures not ended
  ## States: 0 queued, 1 running, 2 finished, 3 failed, 4 cancelled (5: a
  ## slot not used, or freed).
  persistent f;
  if (isempty (f))
    mlock ();                             # once: the futures outlive `clear all`
    f = vexa_futures_table ("fresh");
  endif
  PVM_SYS_ERR = -14;
  if (strcmp (op, "result"))              # the most frequent: kept to a few statements
    id = varargin{1};
    k = lookup (f.id, id);
    if (k >= 1 && f.id(k) == id && f.state(k) < 5)
      varargout = {f.state(k), f.out{k}, f.err{k}};
    else
      varargout = {4, {}, struct("message", "vexa_fetch: this future is not known here (made by hand, or in another session)", ...
                                 "identifier", "vexa:cancelled")};
    endif
    return;
  elseif (op(1) == "f" && strcmp (op, "forget"))   # as each future's last copy goes: kept short
    id = varargin{1};
    k = lookup (f.id, id);
    if (k >= 1 && f.id(k) == id && f.state(k) < 5)
      if (f.state(k) >= 2)
        ## Freed in place, as vexa_futures_table ("free") does (a copy of
        ## the table for each would cost its size), then taken out.
        f.state(k) = 5; f.out{k} = {}; f.err{k} = []; f.given(k) = false; f.kept(k) = false;
        f.nfree += 1;
        if (f.nfree > max (64, f.n / 2))
          f = vexa_futures_table ("compact", f);
        endif
      else
        f.kept(k) = false;            # it runs still; its outputs go as they come
      endif
    endif
    return;
  elseif (strcmp (op, "submit"))
    ## In place (a helper's copy of the table would cost its size): the id
    ## first, the slot's state last, so that a submit cut short leaves an
    ## unused id or a slot that counts as freed, never half a future.
    [fun, nout, args, files, timeout, retries] = varargin{:};
    id = f.next + 1;
    f.next = id;
    k = f.n + 1;
    if (k > numel (f.id))
      f = vexa_futures_table ("grow", f);   # room for twice as many: submits stay cheap
    endif
    f.fun{k} = fun; f.args{k} = args; f.nout(k) = nout; f.funkey{k} = vexa_fun_key (fun); f.retries(k) = retries;
    if (! isempty (files)), f.files{k} = files; f.fileskey{k} = files.key; endif
    if (timeout < Inf), f.timeout(k) = timeout; f.timed = true; endif
    f.id(k) = id; f.n = k; f.state(k) = 0;   # the rest of the slot as grow left it
    varargout{1} = id;
    ## Handed out at once while a worker may be free; else queued until a
    ## call here takes results (which free workers).
    if (! (f.idle > 0))
      return;
    endif
    ids = [];
    seconds = -1;                         # only the sending
    fname = "vexa_parfeval";
  elseif (strcmp (op, "pump"))
    [ids, seconds, fname] = varargin{:};
    varargout{1} = vexa_futures_table ("states", f, ids);   # as they are, should nothing move
  else
    switch (op)
      case "states"
        varargout{1} = vexa_futures_table ("states", f, varargin{1});
      case "live"                         # a future still queued or running
        varargout{1} = any (f.state(1:f.n) < 2);
      case "running"                      # workers, futures' ids, seconds since sent
        k = find (f.state(1:f.n) == 1);
        seconds = toc (f.clock) - f.sent(k);
        varargout = {f.worker(k), f.id(k), seconds};
      case "next"
        ids = varargin{1};
        [k, known] = vexa_futures_table ("slots", f, ids);
        s = 4 * ones (size (ids));
        given = true (size (ids));
        s(known) = f.state(k(known));
        given(known) = f.given(k(known));
        varargout = {find(! given & (s == 2 | s == 3), 1), ids(! given & s < 2)};
      case "give"
        [k, known] = vexa_futures_table ("slots", f, varargin{1});
        if (known)
          f.given(k) = true;
          varargout = {f.state(k), f.out{k}, f.err{k}};
        else
          [varargout{1:3}] = vexa_futures ("result", varargin{1});
        endif
      case "cancel"
        [k, known] = vexa_futures_table ("slots", f, varargin{1}(:)');
        k = k(known);
        f = vexa_futures_cancel (f, k(f.state(k) < 2));
      case "cancel_all"
        f = detach (vexa_futures_cancel (f, find (f.state(1:f.n) < 2)));   # ended futures keep their outputs
    endswitch
    return;
  endif
  ## Moving on: nothing to wait for (and no virtual machine needed) when
  ## every future has ended; none to wait for on another machine than the
  ## one they went to (a submit's send learns of a lost daemon by itself).
  ## A daemon killed outright is told by a probe (the library's question
  ## whether this task can join would retry the dead socket for seconds).
  P = vexa_protocol ();
  if (seconds >= 0)
    if (! any (f.state(1:f.n) < 2))
      return;
    endif
    if (! isempty (f.daemon) && ! (strcmp (vexa_daemon_identity (), f.daemon) && vexa (807, -1, P.FUTURE) != PVM_SYS_ERR))
      f = lost_machine (f);               # not another machine's workers: its daemon went
      vexa_lost_daemon (PVM_SYS_ERR, fname);
    endif
  endif
  restore = vexa_pool_session ();       # the caller's options and context back, whatever happens
  waiting = tic ();
  got = false;
  try
    while (true)
      if (! isempty (f.inbox))
        f = vexa_futures_take (f);        # what a call cut short received
      endif
      [f, status] = vexa_futures_send (f, P);
      vexa_lost_daemon (status, fname);
      if (seconds < 0)
        break;
      endif
      slice = min (0.25, max (0, seconds - toc (waiting)));
      if (! isempty (ids) && any (vexa_futures_table ("states", f, ids) >= 2))
        slice = 0;                        # only what has come already
      endif
      [f.inbox, ~, status, f.from] = vexa (2002, -1, P.FUTURE, 1000, slice);
      vexa_lost_daemon (status, fname);
      got = ! isempty (f.inbox);
      f = vexa_futures_take (f);
      f = vexa_futures_check (f);
      states = vexa_futures_table ("states", f, ids);
      if (isempty (ids) || any (states >= 2) || toc (waiting) >= seconds)
        break;
      endif
    endwhile
    if (got)
      [f, status] = vexa_futures_send (f, P);   # to the workers those results freed
      vexa_lost_daemon (status, fname);
    endif
  catch e
    if (strcmp (e.identifier, "vexa:noDaemon"))
      f = lost_machine (f);
      vexa_lost_daemon (PVM_SYS_ERR, fname);   # named for the call that waited
    endif
    rethrow (e);
  end_try_catch
  f = vexa_futures_table ("compact", f);   # futures whose last copy went while they ran
  if (seconds >= 0)
    varargout{1} = states;
    restore = [];                       # the caller's context back: callbacks run in it
    vexa_future_callbacks ("run");      # the table is whole: a callback may call here again
  endif
endfunction

## The daemon the futures ran on is gone: each future not ended fails with
## vexa:noDaemon (the ended keep their outputs).
function f = lost_machine (f)
  f = detach (vexa_futures_lost (f, find (f.state(1:f.n) < 2), "daemon"));
endfunction

## The futures apart from any pool: the next one starts afresh.
function f = detach (f)
  f.workers = []; f.size = []; f.encoding = []; f.idle = Inf; f.daemon = "";
  f.inbox = {}; f.from = []; f.key = vexa_new_key ();
endfunction
