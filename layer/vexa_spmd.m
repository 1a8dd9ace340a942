## -*- texinfo -*-
## @deftypefn  {} {@var{r} =} vexa_spmd (@var{fun}, @var{n}, @var{x1}, @dots{})
## @deftypefnx {} {@var{r} =} vexa_spmd (@dots{}, "AttachedFiles", @var{files})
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
## The last two arguments @qcode{"AttachedFiles"}, @var{files} send files
## to the workers first, as for @code{vexa_cellfun}.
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
  [varargin, list] = vexa_attached_option (varargin);
  files = vexa_attached ("vexa_spmd", list, fun);
  restore = vexa_pool_session ();       # the caller's options and context back, whatever happens
  [workers, narch] = vexa_pool ("get", n, {});
  block = vexa (110);                      # the ranks' own message space
  freed = onCleanup (@() vexa (113, block));
  key = vexa_new_key ();
  me = vexa (400);
  encoding = merge (narch == 1, 2, 0);     # in place where every host is of one architecture
  box = vexa_ship ("open", [], fun, 0, files);
  shipped = onCleanup (@() vexa_ship ("close"));
  for k = 1:n
    task = struct ("call", key, "ids", k, "fun", fun, "args", {varargin}, "nout", 1, "encoding", 0, ...
                   "stream", false, "reply", P.SPMD, "effect", nargout == 0, ...
                   "spmd", struct ("rank", k, "size", n, "tids", workers(:)', "parent", me, "context", block, ...
                                   "encoding", encoding));
    [box, task] = vexa_ship ("for", box, task, workers(k));
    status = -1;
    if (! isempty (task))
      status = vexa (2000, workers(k), P.TASK, task);
    endif
    if (status == 0)
      vexa_ship ("sent", box, task, workers(k));
    endif
    if (status != 0)
      end_ranks (workers, false (n, 1), block);
      [~, text] = vexa_strerror (status);
      error ("vexa:sendFailed", "vexa_spmd: the block could not be sent to rank %d: %s", k, text);
    endif
  endfor
  r = cell (1, n);
  done = false (n, 1);
  while (! all (done))
    [results, ~, ~, srcs] = vexa (2002, -1, P.SPMD, n, 0.25);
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
        end_ranks (workers, done, block);
        error (struct ("message", sprintf ("vexa_spmd: rank %d: %s", k, m.err{1}.message), ...
                       "identifier", m.err{1}.identifier));
      endif
      r(k) = m.out(1);
    endfor
    gone = vexa_pool ("exited");
    lost = find (vexa_in (workers, gone) & ! done, 1);
    if (! isempty (lost))
      done(lost) = true;
      end_ranks (workers, done, block);
      error ("vexa:workerDied", "vexa_spmd: the worker of rank %d ended during the block", lost);
    endif
  endwhile
endfunction

## The ranks still running are told the block is over (in the block's
## context, where they wait): a rank waiting in a collective or a receive
## ends its part within a second and its worker stays in the pool. One that
## has not answered after three seconds (it computes, or hangs) is killed and
## dropped from the pool (the next call starts another).
function end_ranks (workers, done, block)
  P = vexa_protocol ();
  running = find (! done)';
  if (isempty (running))
    return;
  endif
  pool = vexa (112, block);
  for k = running
    vexa (2000, workers(k), P.ABORT, []);
  endfor
  vexa (112, pool);
  waiting = tic ();
  while (! isempty (running) && toc (waiting) < 3)
    [~, ~, ~, srcs] = vexa (2002, -1, P.SPMD, numel (workers), 0.25);
    running = running(! vexa_in (workers(running), srcs));
  endwhile
  for k = running
    vexa (304, workers(k));
    vexa_pool ("drop", workers(k));
  endfor
endfunction
