## -*- texinfo -*-
## @deftypefn  {} {@var{r} =} vexa_spmd (@var{fun}, @var{n}, @var{x1}, @dots{})
## @deftypefnx {} {@var{r} =} vexa_spmd (@dots{}, "AttachedFiles", @var{files})
## @deftypefnx {} {@var{r} =} vexa_spmd (@dots{}, "Timeout", @var{seconds})
## @deftypefnx {} {@var{r} =} vexa_spmd (@dots{}, "Verbose", true)
## Run @code{@var{fun} (@var{x1}, @dots{})} on @var{n} workers of the pool at
## once, as ranks 1 to @var{n}, and give a 1-by-@var{n} cell of each rank's
## output. Inside, @code{vexa_rank}, @code{vexa_size}, @code{vexa_barrier},
## @code{vexa_bcast}, @code{vexa_reduce}, @code{vexa_allreduce},
## @code{vexa_gather}, @code{vexa_scatter}, @code{vexa_rank_send} and
## @code{vexa_rank_recv} work between the ranks; their messages travel in a
## PVM context of the block's own, apart from the caller's and the pool's.
##
## An error in one rank ends the block within seconds, also while the others
## wait in a barrier or a collective: the other ranks are told to stop
## (those that do not within seconds have their workers killed and
## replaced), and the error is raised here with its identifier, its message
## and its rank. A rank whose worker ends raises @code{vexa:workerDied}.
## A block that cannot finish ends too, naming the rank and the collective:
## @code{vexa:blockMismatch} when a rank takes a message of another
## collective, round or root than the one it is in, or ranks wait for each
## other (the ranks called different collectives), @code{vexa:blockIncomplete}
## when a rank returned while another waits for it. Ctrl-C ends the ranks as an error does,
## before the call returns.
##
## Options, as name/value pairs after the arguments:
## @table @asis
## @item @qcode{"AttachedFiles"}, @var{files}
## sent to the workers first, as for @code{vexa_cellfun}.
## @item @qcode{"Timeout"}, @var{seconds}
## the most the whole block may take: past it, its ranks are ended as after
## an error and @code{vexa:timeout} is raised. Without it a block may run
## for ever (a rank that computes for ever, or ranks that all wait to
## receive); Ctrl-C still ends it.
## @item @qcode{"Verbose"}, true
## the block's progress, the ranks returned, as @code{vexa_cellfun} shows its
## items.
## @end table
##
## @example
## @group
## vexa_start ();
## r = vexa_spmd (@@(x) vexa_allreduce (x * vexa_rank (), @@plus), 4, 10)
##   @result{} r = @{100, 100, 100, 100@}
## @end group
## @end example
## @seealso{vexa_rank, vexa_bcast, vexa_reduce, vexa_gather, vexa_parfeval}
## @end deftypefn

function r = vexa_spmd (fun, n, varargin)
  P = vexa_protocol ();
  SLICE = 0.25;                            # seconds between looks at the workers and the clock
  PVM_SYS_ERR = -14;
  if (nargin < 2)
    error ("vexa:badArgument", "vexa_spmd: call it as vexa_spmd (FUN, N, X1, ...)");
  endif
  if (ischar (fun)), fun = str2func (fun); endif
  if (! is_function_handle (fun))
    error ("vexa:badArgument", "vexa_spmd: FUN must be a function handle or a function name");
  endif
  if (! (isnumeric (n) && isscalar (n) && isreal (n) && n >= 1 && n == fix (n)))
    error ("vexa:badArgument", "vexa_spmd: N must be a whole number of ranks, 1 or more");
  endif
  [varargin, list, timeout, verbose] = vexa_spmd_options (varargin);
  files = vexa_attached ("vexa_spmd", list, fun);
  restore = vexa_pool_session ();       # the caller's options and context back, whatever happens
  [workers, narch] = vexa_pool ("get", n, {});
  started = tic ();                        # the Timeout counts from here
  block = vexa (110);                      # the ranks' own message space
  key = vexa_new_key ();
  me = vexa (400);
  encoding = merge (narch == 1, 2, 0);     # in place where every host is of one architecture
  box = vexa_ship ("open", [], fun, 0, files);
  shipped = onCleanup (@() vexa_ship ("close"));
  r = cell (1, n);
  done = false (n, 1);                     # the ranks sent, whose results came (or that failed)
  told = done;                             # the ranks returned, as the running ones were told
  waits = vexa_spmd_waits ([], n);         # what the ranks said they wait for
  sent = 0;
  status = 0;                              # the last send's or wait's: PvmSysErr, the daemon is gone
  ## Whatever ends the call (an error, a rank's error, the Timeout, Ctrl-C),
  ## the ranks still running are ended before it returns, and the block's
  ## context is freed; with the daemon gone, nothing is asked of it.
  unwind_protect
    for k = 1:n
      task = struct ("call", key, "ids", k, "fun", fun, "args", {varargin}, "nout", 1, "encoding", 0, ...
                     "stream", false, "reply", P.SPMD, "effect", nargout == 0, ...
                     "spmd", struct ("rank", k, "size", n, "tids", workers(:)', "parent", me, "context", block, ...
                                     "key", key, "encoding", encoding));
      [box, task] = vexa_ship ("for", box, task, workers(k));
      status = -1;
      if (! isempty (task))
        status = vexa (2000, workers(k), P.TASK, task);
      endif
      if (status == 0)
        vexa_ship ("sent", box, task, workers(k));
        sent = k;
      else
        vexa_lost_daemon (status, "vexa_spmd");
        [~, text] = vexa_strerror (status);
        error ("vexa:sendFailed", "vexa_spmd: the block could not be sent to rank %d: %s", k, text);
      endif
    endfor
    if (verbose), shown = vexa_progress ("start", "vexa_spmd", n, "ranks"); endif
    while (! all (done))
      if (verbose), shown = vexa_progress ("update", shown, sum (done), 0, n); endif
      slice = max (0, min (SLICE, timeout - toc (started)));
      [results, ~, status, srcs] = vexa (2002, -1, P.SPMD, n, slice);
      vexa_lost_daemon (status, "vexa_spmd");
      for j = 1:numel (results)
        k = find (workers == srcs(j), 1);
        held = repmat ({[]}, n, 1);
        if (! isempty (k) && ! done(k)), held{k} = k; endif
        why = vexa_map_check (results{j}, key, n, 1, held, k, srcs(j));
        if (! isempty (why))
          if (! strcmp (why, "earlier call"))
            warning ("vexa:strayMessage", "vexa_spmd: a result %s was dropped", why);
          endif
          continue;
        endif
        m = results{j};
        if (! isempty (m.txt)), fputs (stdout, m.txt); endif
        done(k) = true;
        if (! isempty (m.err{1}))
          error (struct ("message", sprintf ("vexa_spmd: rank %d: %s", k, regexprep (m.err{1}.message, "^vexa_spmd: ", "")), ...
                         "identifier", m.err{1}.identifier));
        endif
        r(k) = m.out(1);
      endfor
      gone = vexa_pool ("exited", "spmd");
      lost = find (vexa_in (workers, gone) & ! done, 1);
      if (! isempty (lost))
        done(lost) = true;
        error ("vexa:workerDied", "vexa_spmd: the worker of rank %d ended during the block", lost);
      endif
      if (isempty (results) && ! isequal (done, told) && ! all (done))
        [told, status] = tell_returned (workers, done, block, key);
        vexa_lost_daemon (status, "vexa_spmd");
      endif
      if (isempty (results))
        [waits, cycle, status] = vexa_spmd_waits (waits, block, key, workers, done);
        vexa_lost_daemon (status, "vexa_spmd");
        if (! isempty (cycle))
          error ("vexa:blockMismatch", ["vexa_spmd: the ranks wait for each other: %s; call the same " ...
                                        "collectives, in the same order and with the same roots, on every rank"], cycle);
        endif
      endif
      if (toc (started) >= timeout && ! all (done))
        error ("vexa:timeout", ["vexa_spmd: the block ran over its Timeout of %g s (ranks not returned: %s); " ...
                                "its ranks were ended: give it more time, or look at what they wait for"], ...
               timeout, strjoin (arrayfun (@num2str, find (! done)', "UniformOutput", false), ", "));
      endif
    endwhile
    if (verbose), vexa_progress ("finish", shown, n, 0, n); endif
  unwind_protect_cleanup
    done(sent + 1:end) = true;             # never sent: nothing runs there
    lost = isequal (status, PVM_SYS_ERR);
    if (! all (done) && ! lost)
      try
        vexa_spmd_end (workers, done, block);
      catch                                # (the daemon lost on the way): the call's own error stands
      end_try_catch
    endif
    if (! lost)
      pool = vexa (112, block);            # what the ranks said last goes with the context
      while (vexa (808, -1, -1) > 0)
      endwhile
      vexa (112, pool);
      vexa (113, block);
    endif
  end_unwind_protect
endfunction

## The ranks still running told which have returned (in the block's context,
## where they wait): one that waits for a returned rank learns it never sends.
## Once a slice passes with no result, so a block whose ranks all return at
## once sends none of these.
function [told, status] = tell_returned (workers, done, block, key)
  P = vexa_protocol ();
  pool = vexa (112, block);
  status = vexa (2000, workers(! done), P.RETURNED, struct ("key", key, "ranks", find (done)'));
  vexa (112, pool);
  told = done;
endfunction
