## -*- texinfo -*-
## @deftypefn  {} {@var{r} =} vexa_cellfun (@var{fun}, @var{c1}, @var{c2}, @dots{})
## @deftypefnx {} {[@var{r1}, @var{r2}, @dots{}] =} vexa_cellfun (@dots{})
## @deftypefnx {} {@dots{} =} vexa_cellfun (@dots{}, @var{name}, @var{value}, @dots{})
## Apply @var{fun} to the elements of the cell arrays @var{c1}, @var{c2},
## @dots{} on workers of the PVM virtual machine, as @code{cellfun} would here.
##
## The results, their order, and the @qcode{"UniformOutput"} and
## @qcode{"ErrorHandler"} rules are those of @code{cellfun}. Items go to
## whichever worker is free next, several per message when there are many.
## A worker that dies, or whose host is lost, costs only its unfinished
## items, which are tried again one per message on other workers; an item
## lost twice so fails with identifier @code{vexa:workerDied}, so a map always
## ends. The virtual machine is started here when none runs. The workers stay
## up for the next call (@code{vexa_pool_close} or @code{vexa_halt} ends
## them, and so does the end of this Octave), have this Octave's path and
## folder at every call, and what an item prints is shown here. The pool's
## messages travel apart from yours (a PVM context of their own), and a
## result is used only when it comes from a worker of this pool for an item
## of this call still running; anything else is dropped with a warning
## (@code{vexa:strayMessage}).
##
## Options:
## @table @asis
## @item @qcode{"Workers"}
## How many workers (default: the number of processors here, at most the
## number of items).
## @item @qcode{"UniformOutput"}
## As for @code{cellfun} (default true).
## @item @qcode{"ErrorHandler"}
## As for @code{cellfun}: called as @code{@var{h} (@var{s}, @var{x1}, @dots{})}
## with @var{s}.message, @var{s}.identifier and @var{s}.index; its outputs
## stand for the item's. Without it, the first failing item's error is raised
## here with its message and identifier.
## @item @qcode{"Timeout"}
## Seconds one item may take, counted from that item's own start (default:
## no limit). An item over it has its worker killed and replaced and is
## tried once more, alone; the second time it fails with identifier
## @code{vexa:timeout}. A worker over its time on
## another host is left alone until the map is done (then told to leave), and
## its host takes no new worker for the rest of the call. This is what keeps a
## map going at once when a host's daemon dies: the virtual machine notices
## that only some three minutes after something is sent there (a worker busy
## for 30 s is sent a word for this), and without a Timeout the lost items
## wait until then.
## @item @qcode{"Verbose"}
## true: a progress line every few seconds (items done, rate, time left).
## @item @qcode{"Hosts"}
## A cell array of host names: the workers run there (default: anywhere).
## @item @qcode{"ChunkSize"}
## Items per message (default: chosen from the number of items and workers).
## @end table
##
## @example
## @group
## vexa_start ();
## r = vexa_cellfun (@@(a, b) a * b, @{1, 2, 3@}, @{4, 5, 6@}, "Workers", 2)
##   @result{} r = 4 10 18
## [m, s] = vexa_cellfun (@@(x) deal (mean (x), std (x)), @{rand(1, 9), 1:3@});
## vexa_halt ();
## @end group
## @end example
## @seealso{cellfun, vexa_pool_close, vexa_spawn, vexa_start}
## @end deftypefn

function varargout = vexa_cellfun (fun, varargin)
  [cells, opts] = parse_arguments (fun, varargin);
  if (ischar (fun))
    fun = str2func (fun);
  endif
  shape = size (cells{1});
  n = numel (cells{1});
  nout = max (nargout, 1);
  if (n == 0)
    [varargout{1:nout}] = deal (merge (opts.UniformOutput, zeros (shape), cell (shape)));
    return;
  endif
  args = cell (n, numel (cells));
  for j = 1:numel (cells)
    args(:, j) = cells{j}(:);
  endfor
  if (! vexa_member ())
    vexa_start ();
  endif
  vexa_temp_dir ();
  ## The library's options and context as they were, whatever happens here.
  autoerr = vexa (200, 3);
  vexa (201, 3, 0);
  caller = vexa_pool ("enter");
  restore = onCleanup (@() leave (caller, autoerr));
  [out, err] = run_map (fun, args, n, nout, opts);
  clear restore;

  ## Errors: through the handler, or the first one raised here, as cellfun does.
  for k = find (! cellfun (@isempty, err))'
    if (isempty (opts.ErrorHandler))
      error (struct ("message", err{k}.message, "identifier", err{k}.identifier));
    endif
    s = err{k};
    s.index = k;
    [out{k, :}] = opts.ErrorHandler (s, args{k, :});
  endfor
  for j = 1:nout
    col = reshape (out(:, j), shape);
    if (opts.UniformOutput)
      try
        varargout{j} = cellfun (@(x) x, col);
      catch e
        error ("vexa:nonUniform", "%s", strrep (e.message, "cellfun", "vexa_cellfun"));
      end_try_catch
    else
      varargout{j} = col;
    endif
  endfor
endfunction

function leave (caller, autoerr)
  vexa_pool ("leave", caller);
  vexa (201, 3, autoerr);
endfunction

## The map itself, inside the pool's context: items out to free workers,
## results in and checked, lost items through the retry rule, until every
## item is done. Every wait in it is bounded, and the loop ends: an item
## is tried twice at most, and a map whose workers are all gone and cannot
## be replaced raises vexa:noWorkers.
function [out, err] = run_map (fun, args, n, nout, opts)
  TASK = 7102; RESULT = 7103; PING = 7104;
  PING_AFTER = 30;                      # seconds of silence before a busy worker is pinged
  ## No conversion when every host is of one architecture, and large arrays
  ## go from where they are (in place).
  [~, ~, narch] = vexa (404);
  encoding = merge (narch == 1, 2, 0);
  nworkers = min (n, opts.Workers);
  workers = vexa_pool ("get", nworkers, opts.Hosts);
  here = vexa (406, vexa (400));
  suspect = [];                         # hosts of workers over their time: none started there
  timed = ! isempty (opts.Timeout);
  if (isempty (opts.ChunkSize))
    opts.ChunkSize = max (1, min (64, floor (n / (4 * nworkers))));
    if (timed), opts.ChunkSize = 1; endif
  endif
  queue = arrayfun (@(s) s:min (s + opts.ChunkSize - 1, n), 1:opts.ChunkSize:n, "UniformOutput", false);
  call = randi (2^31 - 1);
  env = struct ("path", path (), "pwd", pwd ());
  signature = [env.path pathsep() env.pwd];
  out = cell (n, nout);
  err = cell (n, 1);
  done = false (n, 1);
  tries = zeros (n, 1);
  held = cell (numel (workers), 1);     # the items each worker has now
  since = zeros (numel (workers), 2);   # when its current item started, when it was sent anything
  started = tic ();
  shown = 0;
  bad = Inf;                             # the first item that failed
  former = [];                           # workers replaced in this call
  while (! all (done))
    ## Hand out to every free worker.
    for w = 1:numel (workers)
      if (isempty (held{w}) && ! isempty (queue))
        ids = queue{1};
        queue(1) = [];
        task = struct ("call", call, "ids", ids, "fun", fun, "args", {args(ids, :)}, "nout", nout, ...
                       "encoding", encoding, "stream", timed);
        if (! strcmp (vexa_pool ("sent", workers(w)), signature))
          task.env = env;
        endif
        status = vexa (2000, workers(w), TASK, task, "", encoding);
        if (status == 0)
          held{w} = ids;
          since(w, :) = toc (started);
          vexa_pool ("sent", workers(w), signature);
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
    ## Results: all that have come, in one call, so that none waiting here
    ## has its item taken for one over its time.
    [results, ~, ~, srcs] = vexa (2002, -1, RESULT, n, 0.25);
    for r = 1:numel (results)
      m = results{r};
      w = find (workers == srcs(r), 1);
      if (isempty (w) && ismember (srcs(r), former))
        continue;                           # a worker replaced in this call, finishing late
      endif
      why = vexa_map_check (m, call, n, nout, held, w, srcs(r));
      if (! isempty (why))
        if (! strcmp (why, "earlier call"))
          warning ("vexa:strayMessage", "vexa_cellfun: a result %s was dropped", why);
        endif
        continue;
      endif
      ids = m.ids(:)';
      out(ids, :) = m.out;
      err(ids) = m.err(:);
      done(ids) = true;
      if (! isempty (m.txt))
        fputs (stdout, m.txt);
      endif
      bad = min ([bad; ids(! cellfun (@isempty, m.err(:)'))(:)]);
      held{w} = setdiff (held{w}, ids, "stable");
      since(w, 1) = toc (started);          # its next item starts now
    endfor
    ## cellfun stops at the first item that fails: without a handler that
    ## one's error is raised once every item before it is done, and no item
    ## after it is handed out any more.
    if (isempty (opts.ErrorHandler) && bad <= n)
      queue = queue(cellfun (@(ids) min (ids) < bad, queue));
      if (all (done(1:bad - 1)))
        break;
      endif
    endif
    ## A worker busy for long is sent a word (which it skips): should its
    ## host's daemon be dead, only something sent there has the daemons
    ## notice, and then the worker's exit is reported.
    for w = find (! cellfun (@isempty, held) & toc (started) - since(:, 2) > PING_AFTER)'
      vexa (2000, workers(w), PING, []);
      since(w, 2) = toc (started);
    endfor
    ## Workers that ended (or whose host went), and items over their time.
    gone = vexa_pool ("exited");
    late = [];
    if (timed)
      late = find (! cellfun (@isempty, held) & toc (started) - since(:, 1) > opts.Timeout)';
    endif
    for w = unique ([find(ismember (workers, gone))' late])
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
          vexa_pool ("abandon", workers(w));
          what = "was over its time and is left (its host may be lost)";
        endif
      endif
      [queue, tries, err, done, bad] = retry_or_fail (ids, over, opts.Timeout, queue, tries, err, done, bad);
      if (opts.Verbose)
        printf ("vexa_cellfun: worker t%x %s; its %d unfinished items go to other workers\n", ...
                workers(w), what, numel (ids));
      endif
      vexa_pool ("drop", workers(w));
      former(end + 1) = workers(w);
      held{w} = [];
      workers(w) = 0;
    endfor
    if (any (workers == 0))
      keep = workers != 0;
      workers = workers(keep); held = held(keep); since = since(keep, :);
      if (! all (done))
        replaced = replace_workers (nworkers - numel (workers), opts.Hosts, suspect);
        workers = [workers; replaced];
        held = [held; cell(numel (replaced), 1)];
        since = [since; zeros(numel (replaced), 2)];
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
  if (opts.Verbose)
    printf ("vexa_cellfun: %d items in %.1f s on %d workers\n", n, toc (started), numel (workers));
  endif
  vexa_pool ("release");
endfunction

## The one retry rule: the items a worker held when it died or went over its
## time have each had one more try. An item that has had two fails
## (vexa:timeout when it was over its time, else vexa:workerDied); the others
## are tried again one item per message, so that an item that kills its
## worker costs no other item a try twice.
function [queue, tries, err, done, bad] = retry_or_fail (ids, over, timeout, queue, tries, err, done, bad)
  ids = ids(! done(ids));
  tries(ids) += 1;
  for k = ids(tries(ids) >= 2)
    if (over)
      err{k} = struct ("message", sprintf ("vexa_cellfun: item %d took more than %g s, twice", k, timeout), ...
                       "identifier", "vexa:timeout");
    else
      err{k} = struct ("message", sprintf ("vexa_cellfun: item %d was lost with its worker twice (the worker ended while it ran)", k), ...
                       "identifier", "vexa:workerDied");
    endif
    done(k) = true;
    bad = min (bad, k);
  endfor
  queue = [num2cell(ids(tries(ids) < 2)), queue];
endfunction

function [cells, opts] = parse_arguments (fun, rest)
  if (! (is_function_handle (fun) || ischar (fun)))
    error ("vexa:badArgument", "vexa_cellfun: FUN must be a function handle or a function name");
  endif
  first = find (cellfun (@ischar, rest), 1);
  if (isempty (first)), first = numel (rest) + 1; endif
  cells = rest(1:first - 1);
  if (isempty (cells) || ! all (cellfun (@iscell, cells)))
    error ("vexa:badArgument", "vexa_cellfun: C1, C2, ... must be cell arrays");
  endif
  if (! all (cellfun (@(c) isequal (size (c), size (cells{1})), cells)))
    error ("vexa:badArgument", "vexa_cellfun: all the input arguments must have the same size and shape");
  endif
  opts = struct ("Workers", nproc (), "UniformOutput", true, "ErrorHandler", [], "Timeout", [], ...
                 "Verbose", false, "Hosts", {{}}, "ChunkSize", []);
  names = fieldnames (opts);
  options = rest(first:end);
  if (mod (numel (options), 2))
    error ("vexa:badArgument", "vexa_cellfun: options come as NAME, VALUE pairs");
  endif
  for k = 1:2:numel (options)
    hit = strcmpi (names, options{k});
    if (! any (hit))
      error ("vexa:badArgument", "vexa_cellfun: unknown option '%s'; known: %s", options{k}, strjoin (names', ", "));
    endif
    opts.(names{hit}) = options{k + 1};
  endfor
  if (ischar (opts.Hosts)), opts.Hosts = cellstr (opts.Hosts); endif
  if (! (real_scalar (opts.Workers) && opts.Workers >= 1 && opts.Workers == fix (opts.Workers)))
    error ("vexa:badArgument", "vexa_cellfun: Workers must be a whole number, 1 or more");
  endif
  if (! (isempty (opts.Timeout) || (real_scalar (opts.Timeout) && opts.Timeout > 0)))
    error ("vexa:badArgument", "vexa_cellfun: Timeout must be a positive number of seconds");
  endif
  if (! (isempty (opts.ChunkSize) || (real_scalar (opts.ChunkSize) && opts.ChunkSize >= 1 && opts.ChunkSize < Inf)))
    error ("vexa:badArgument", "vexa_cellfun: ChunkSize must be a positive whole number of items");
  endif
  opts.ChunkSize = fix (opts.ChunkSize);
  if (! (isempty (opts.ErrorHandler) || is_function_handle (opts.ErrorHandler)))
    error ("vexa:badArgument", "vexa_cellfun: ErrorHandler must be a function handle");
  endif
  if (! iscellstr (opts.Hosts))
    error ("vexa:badArgument", "vexa_cellfun: Hosts must be a host name or a cell array of them");
  endif
  for name = {"UniformOutput", "Verbose"}
    v = opts.(name{1});
    if (! ((islogical (v) || isnumeric (v)) && isscalar (v) && ! isnan (v)))
      error ("vexa:badArgument", "vexa_cellfun: %s must be true or false", name{1});
    endif
    opts.(name{1}) = logical (v);
  endfor
endfunction

function ok = real_scalar (v)
  ok = isnumeric (v) && isreal (v) && isscalar (v);
endfunction

## New workers, on none of the suspect hosts: a host whose daemon stopped
## answering would hold a spawn there for minutes, until the daemons give the
## host up (this one's own host always answers, so it is never suspect).
function tids = replace_workers (count, hosts, suspect)
  tids = zeros (0, 1);
  if (count <= 0)
    return;
  endif
  if (! isempty (suspect))
    known = vexa_hosts ();
    if (isempty (hosts)), hosts = {known.name}; endif
    hosts = setdiff (hosts, {known(ismember ([known.tid], suspect)).name}, "stable");
    if (isempty (hosts))
      return;
    endif
  endif
  try
    tids = vexa_pool ("add", count, hosts);
  catch e
    if (isempty (vexa_pool ("list")))
      error ("vexa:noWorkers", "vexa_cellfun: every worker is gone and none could be started: %s", e.message);
    endif
  end_try_catch
endfunction
