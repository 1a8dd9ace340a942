function varargout = vexa_futures (op, varargin)
  ## The futures of vexa_parfeval, kept in this Octave (a locked function's
  ## state): each runs on a worker of the pool, and
  ## its result comes back in the pool's context under a tag of its own, so
  ## neither a map nor the caller's receives take it. A result is used only
  ## when it comes from the worker running that future, with the futures' key,
  ## in the workers' form. Nothing progresses in the background: every call
  ## here moves the futures on (hands out, takes results, notices workers
  ## that ended), and every wait is bounded and yields to Ctrl-C. Queued
  ## futures of one function go to a worker several in a message, sized from
  ## their measured times (about 50 ms of work a message, an even share of
  ## what is queued at most), as the map's items do.
  ##   id = vexa_futures ("submit", fun, nout, args, files)
  ##   states = vexa_futures ("pump", ids, seconds)   move on, waiting up to SECONDS
  ##                                                  for one of IDS to end
  ##   [state, out, err] = vexa_futures ("result", id)
  ##   vexa_futures ("cancel", ids)
  ##   vexa_futures ("given", id) / tf = vexa_futures ("was_given", id)
  ##   vexa_futures ("cancel_all")                    the pool is closing
  ## States: 0 queued, 1 running, 2 finished, 3 failed, 4 cancelled (5: a
  ## slot not used yet).
  P = vexa_protocol ();
  persistent f;
  if (isempty (f))
    mlock ();                             # once: the futures outlive `clear all`
    f = fresh ();
  endif
  switch (op)
    case "result"                         # the most frequent: kept to a few statements
      k = varargin{1} - f.base;
      if (k >= 1 && k <= numel (f.id) && f.id(k) == varargin{1})
        varargout = {f.state(k), f.out{k}, f.err{k}};
      else
        varargout = {4, {}, struct("message", "vexa_fetch: this future belongs to a pool that was closed", ...
                                   "identifier", "vexa:cancelled")};
      endif
    case "submit"
      [fun, nout, args, files] = varargin{:};
      if (! iscell (args)), args = {args}; endif
      args = reshape (args, 1, []);
      f.next += 1;
      k = f.next - f.base;
      if (k > numel (f.id))
        f = grow (f);                     # room for twice as many: submits stay cheap
      endif
      f.id(k) = f.next; f.state(k) = 0;    # the rest of the slot as grow left it
      f.fun{k} = fun; f.args{k} = args; f.nout(k) = nout; f.funkey{k} = vexa_fun_key (fun);
      if (! isempty (files)), f.files{k} = files; f.fileskey{k} = files.key; endif
      ## Handed out at once while a worker may be free; else queued until a
      ## call here takes results (which free workers).
      if (f.idle > 0)
        f = pump (f, [], -1, P);   # nothing waited for, nor taken
      endif
      varargout{1} = f.next;
    case "pump"
      [ids, seconds] = varargin{:};
      f = pump (f, ids, seconds, P);
      varargout{1} = states_of (f, ids);
    case "cancel"
      for id = varargin{1}(:)'
        k = slot (f, id);
        if (isempty (k) || f.state(k) >= 2)
          continue;
        endif
        if (f.state(k) == 1)
          w = f.worker(k);
          vexa (304, w);                   # its worker is replaced at once
          vexa_pool ("drop", w);
          f.workers(f.workers == w) = [];
          mates = find (f.state == 1 & f.worker == w);   # sent with it: queued again, no try lost
          f.state(mates) = 0; f.worker(mates) = 0; f.tries(mates) -= 1;
        endif
        f = vexa_future_ended (f, k, 4, {}, struct ("message", "vexa_fetch: the future was cancelled", "identifier", "vexa:cancelled"));
      endfor
    case "given"
      f.given(slot (f, varargin{1})) = true;
    case "was_given"
      k = slot (f, varargin{1});
      varargout{1} = ! isempty (k) && f.given(k);
    case "cancel_all"
      vexa_futures ("cancel", f.id(f.state < 2));
      next = f.next;
      f = fresh ();
      f.next = next;                      # ids stay unique: an old future is not a new one
      f.base = next;
  endswitch
endfunction

function f = fresh ()
  f = struct ("next", 0, "id", [], "state", [], "worker", [], "tries", [], "given", false (1, 0), ...
              "fun", {{}}, "args", {{}}, "files", {{}}, "fileskey", {{}}, "funkey", {{}}, "solo", false (1, 0), "sent", [], ...
              "clock", tic (), "item_time", [], "size", [], "nout", [], "out", {{}}, "err", {{}}, "workers", [], ...
              "key", vexa_new_key (), "encoding", [], "base", 0, "idle", Inf);
endfunction

function f = grow (f)
  n = numel (f.id);
  m = max (64, 2 * n);
  f.id(n + 1:m) = 0; f.state(n + 1:m) = 5; f.worker(n + 1:m) = 0; f.tries(n + 1:m) = 0;
  f.given(n + 1:m) = false; f.solo(n + 1:m) = false; f.sent(n + 1:m) = 0; f.nout(n + 1:m) = 0;
  f.fun(n + 1:m) = {[]}; f.args(n + 1:m) = {{}}; f.files(n + 1:m) = {[]}; f.fileskey(n + 1:m) = {""}; f.funkey(n + 1:m) = {""};
  f.out(n + 1:m) = {{}}; f.err(n + 1:m) = {[]};
endfunction

## Where future ID is kept: ids are given in order, from f.base + 1 on.
function k = slot (f, id)
  k = id - f.base;
  if (! (k >= 1 && k <= numel (f.id) && f.id(k) == id))
    k = [];
  endif
endfunction

function s = states_of (f, ids)
  s = 4 * ones (size (ids));              # a future no longer known counts as cancelled
  k = ids - f.base;
  known = k >= 1 & k <= numel (f.id);
  known(known) = f.id(k(known)) == ids(known);
  s(known) = f.state(k(known));
endfunction

## Queued futures out to idle workers, results in, ended workers noticed;
## waits up to SECONDS (in slices; 0: only what has come; negative: only the
## sending) while none of IDS has ended. The workers the last results freed
## get queued futures at once.
function f = pump (f, ids, seconds, P)
  restore = vexa_pool_session ();       # the caller's options and context back, whatever happens
  waiting = tic ();
  while (true)
    f = vexa_futures_send (f, P);
    if (seconds < 0)
      return;
    endif
    slice = min (0.25, max (0, seconds - toc (waiting)));
    if (! isempty (ids) && any (states_of (f, ids) >= 2))
      slice = 0;                          # only what has come already
    endif
    [results, ~, ~, srcs] = vexa (2002, -1, P.FUTURE, 1000, slice);
    for r = 1:numel (results)
      f = vexa_futures_take (f, results{r}, srcs(r));
    endfor
    if (! isempty (results)), f.idle = 1; endif   # their workers may be free now
    f = notice_ends (f);
    done = isempty (ids) || any (states_of (f, ids) >= 2);
    if (done || toc (waiting) >= seconds)
      break;
    endif
  endwhile
  if (! isempty (results))
    f = vexa_futures_send (f, P);   # to the workers those results freed
  endif
endfunction

## A worker that ended while it ran a future: the future is tried once more
## on another worker, then fails as vexa:workerDied.
function f = notice_ends (f)
  gone = vexa_pool ("exited", "futures");
  if (isempty (gone))
    return;
  endif
  for k = find (f.state == 1 & vexa_in (f.worker, gone))
    if (f.tries(k) >= 2)
      f = vexa_future_ended (f, k, 3, {}, struct ("message", "vexa_fetch: the future's worker ended while it ran, twice", ...
                                      "identifier", "vexa:workerDied"));
    else
      f.state(k) = 0; f.worker(k) = 0;
    endif
  endfor
  f.workers = f.workers(! vexa_in (f.workers, gone));
endfunction
