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
## lost more often than @qcode{"Retries"} allows (once by default) fails with
## identifier @code{vexa:workerDied}, so a map always ends. The virtual machine is started here when none runs. Workers the
## call starts on this host (in a virtual machine of one host) take items
## as soon as each has joined, without waiting for the others; should not
## one of them join, the call fails with identifier @code{vexa:spawnFailed}
## and their own error. The workers stay up for the next call
## (@code{vexa_pool_close} or @code{vexa_halt} ends
## them, and so does the end of this Octave), have this Octave's path and
## folder at every call, and what an item prints is shown here. The pool's
## messages travel apart from yours (a PVM context of their own), and a
## result is used only when it comes from a worker of this pool for an item
## of this call still running; a late result of a worker that a map replaced
## or stopped, or of an earlier call, is let go (named with
## @qcode{"Verbose"}), and anything else is dropped with a warning
## (@code{vexa:strayMessage}). The items run in your context: what an item
## sends to @code{vexa_parent ()} reaches your @code{vexa_recv}. Called with
## no output, it runs as @code{cellfun} does then: a function with no outputs
## for what it does, one that gives an output giving it as @code{ans}. An
## item's error is raised with its own frames, where it failed, before yours.
##
## Options:
## @table @asis
## @item @qcode{"Workers"}
## How many workers (default: the sum over the hosts of the workers each
## takes, at most the number of items). A host takes as many as it is given in
## a SLURM allocation, else as @qcode{"WorkersPerHost"} of @code{vexa_start}
## says, else as many as this machine has processors.
## @item @qcode{"UniformOutput"}
## As for @code{cellfun} (default true).
## @item @qcode{"ErrorHandler"}
## As for @code{cellfun}: called as @code{@var{h} (@var{s}, @var{x1}, @dots{})}
## with @var{s}.message, @var{s}.identifier and @var{s}.index; its outputs
## stand for the item's. Without it, the first failing item's error is raised
## here with its identifier; the message names the item and, for an error
## raised on a worker, the host it ran on. A call that ends early (so, or
## on Ctrl-C) ends the workers still busy with its items; the next call
## starts others in their place.
## @item @qcode{"Timeout"}
## Seconds one item may take, counted from that item's own start (default:
## no limit). An item over it has its worker killed and replaced and is
## tried again, alone, as @qcode{"Retries"} says; then it fails with
## identifier @code{vexa:timeout}. A worker over its time on
## another host is left alone until the map is done (then told to leave), and
## its host takes no new worker for the rest of the call, nor in the calls
## after it until a worker there is heard of again (such a call warns,
## @code{vexa:hostSuspect}, naming the host). This is what keeps a
## map going at once when a host's daemon dies: the virtual machine notices
## that only some three minutes after something is sent there (a worker busy
## for 30 s is sent a word for this), and without a Timeout the lost items
## wait until then.
## @item @qcode{"Verbose"}
## true: a progress line every few seconds (items done, rate, time left once
## known, workers), and a closing one (items, those that failed, time,
## workers).
## @item @qcode{"Hosts"}
## A cell array of host names: the workers run there (default: anywhere).
## @item @qcode{"ChunkSize"}
## Items per message (default: chosen from the number of items and workers).
## @item @qcode{"Seed"}
## A number: item @var{i} draws from random streams of its own, made from
## the seed and @var{i} (@code{rand}, @code{randn}, @code{randi},
## @code{rande}, @code{randg}, @code{randp}), so its numbers are the same for
## any number of workers, any chunk size and any retry; another seed gives
## other numbers.
## @item @qcode{"AttachedFiles"}
## A cell array of files (function files, data): each worker gets them, into
## a folder of its own at the front of its path (removed when it ends),
## before its first item, for hosts that do not share this one's folders.
## The named function @var{fun}'s own file goes by itself, written only where
## a worker cannot see that function.
## @item @qcode{"Lend"}
## true (the default): a large real numeric or logical array (256 KB or
## more) of an item's arguments or outputs goes between this Octave and a
## worker on its host by the other side reading it straight out of this
## side's memory, one copy, instead of in a message; should the system allow
## no such read, the items go again with their arrays in the messages, and
## so from then on. false: always in the messages (over a direct route when
## a message holds a megabyte or more).
## @item @qcode{"Retries"}
## How many times an item whose worker died, or that went over its
## @qcode{"Timeout"}, is tried again, alone (default 1); its error then says
## how many tries it had.
## @item @qcode{"OnResult"}
## A function called here as @code{@var{fun} (@var{index}, @var{outputs}@dots{})}
## as each item's result arrives (items that failed are not passed); an
## error in it is the warning @code{vexa:callbackFailed} and stops nothing.
## A map cannot be started from it (@code{vexa:nestedMap}): a future can.
## @item @qcode{"Checkpoint"}
## A file where each item's outcome (its outputs, or its function's error) is
## kept as it comes, at least once a second. Run again with the same file,
## the same call computes only the items the file lacks, and one whose items
## are all kept starts no worker. The file names its call (the function, its
## file's text and what it captures, the inputs, the outputs asked for, the
## seed): another call's raises @code{vexa:checkpointMismatch}, a changed one
## @code{vexa:checkpointCorrupt}, one that is not the user's alone
## @code{vexa:checkpointFile}, each leaving the file as it was. Failures of
## a run's own (a worker lost, an item over its time) are not kept: they run
## again. @code{vexa_checkpoint_info} says what a file holds.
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
## @seealso{cellfun, vexa_arrayfun, vexa_map_report, vexa_checkpoint_info, vexa_pool_close, vexa_start}
## @end deftypefn

function varargout = vexa_cellfun (fun, varargin)
  [cells, opts] = vexa_map_options (fun, varargin);
  if (ischar (fun))
    fun = str2func (fun);
  endif
  vexa_fun_check (fun, "vexa_cellfun");
  shape = size (cells{1});
  n = numel (cells{1});
  nout = max (nargout, 1);
  opts.ForEffect = nargout == 0;        # as cellfun: an output only if the function gives one
  if (n == 0)
    [varargout{1:nout}] = deal (merge (opts.UniformOutput, zeros (shape), cell (shape)));
    return;
  endif
  args = cell (n, numel (cells));
  for j = 1:numel (cells)
    args(:, j) = cells{j}(:);
  endfor
  opts.Keep = [];
  restore = vexa_pool_session ();       # the caller's options and context back, whatever happens
  if (isempty (opts.Checkpoint))
    rec = vexa_map_run (fun, args, n, nout, opts);
  else
    rec = vexa_map_kept (fun, args, n, nout, opts);
  endif
  restore = [];                         # the caller's options and context back now (clear costs more)
  varargout = vexa_map_result (rec, nout, shape, opts, args);
endfunction
