## -*- texinfo -*-
## @deftypefn  {} {@var{f} =} vexa_parfeval (@var{fun}, @var{nout}, @var{x1}, @dots{})
## @deftypefnx {} {@var{f} =} vexa_parfeval (@dots{}, "AttachedFiles", @var{files})
## @deftypefnx {} {@var{f} =} vexa_parfeval (@dots{}, "Timeout", @var{seconds})
## Queue @code{@var{fun} (@var{x1}, @dots{})} with @var{nout} outputs on a
## worker of the pool (the one @code{vexa_cellfun} uses, started if needed)
## and return at once. The future @var{f} is a value: futures go in arrays,
## @code{F(k) = vexa_parfeval (@dots{})}. Its outputs come with
## @code{vexa_fetch}, the next one to finish with @code{vexa_fetch_next};
## @code{vexa_wait} waits for several and @code{vexa_cancel} cancels them.
## A future whose worker dies is run once more on another (alone, when it
## went in one message with others), then fails with @code{vexa:workerDied};
## closing the pool, or halting the virtual machine, cancels the futures not
## ended (ended ones keep their outputs), and losing its daemon fails them
## with @code{vexa:noDaemon}. A future's outputs are kept until no copy of
## it is left; one whose copies all went still runs.
##
## Options, as the last arguments (a name, then its value):
## @table @asis
## @item @qcode{"AttachedFiles"}
## files sent to the workers first, as for @code{vexa_cellfun}.
## @item @qcode{"Timeout"}
## seconds the future may run, from its own start: a future over it has its
## worker killed (and replaced) and is tried once more, then fails with
## @code{vexa:timeout}.
## @item @qcode{"Retries"}
## how many times a future whose worker died (or that went over its
## @qcode{"Timeout"}) is tried again, alone (default 1); the error then says
## how many tries it had.
## @end table
##
## @example
## @group
## for k = 1:10
##   F(k) = vexa_parfeval (@@(n) sum (rand (n, 1)), 1, 1e6);
## endfor
## [k, s] = vexa_fetch_next (F);      # the first to finish, and its output
## vexa_wait (F);
## total = 0;
## for k = 1:10, total += vexa_fetch (F(k)); endfor
## @end group
## @end example
## @seealso{vexa_fetch, vexa_fetch_next, vexa_wait, vexa_cancel, vexa_cellfun}
## @end deftypefn

function f = vexa_parfeval (fun, nout, varargin)
  ## Kept lean: a submit is a few statements, as hundreds of them come at once.
  if (nargin < 2)
    error ("vexa:badArgument", "vexa_parfeval: call it as vexa_parfeval (FUN, NOUT, X1, ...)");
  endif
  if (! is_function_handle (fun))
    if (! ischar (fun))
      error ("vexa:badArgument", "vexa_parfeval: FUN must be a function handle or a function name");
    endif
    fun = str2func (fun);
  endif
  if (! (isnumeric (nout) && isscalar (nout) && isreal (nout) && nout >= 0 && nout == fix (nout)))
    error ("vexa:badArgument", "vexa_parfeval: NOUT must be a whole number of outputs, 0 or more");
  endif
  files = [];                             # none: the common case (vexa_futures knows)
  attached = false;
  timeout = Inf;
  retries = 1;
  while (numel (varargin) >= 2 && ischar (varargin{end - 1}) && any (strcmpi (varargin{end - 1}, {"AttachedFiles", "Timeout", "Retries"})))
    if (strcmpi (varargin{end - 1}, "Retries"))
      retries = varargin{end};
      if (! (isnumeric (retries) && isscalar (retries) && isreal (retries) && retries >= 0 && retries == fix (retries)))
        error ("vexa:badArgument", "vexa_parfeval: Retries must be a whole number of tries after the first, 0 or more");
      endif
    elseif (strcmpi (varargin{end - 1}, "Timeout"))
      timeout = varargin{end};
      if (! (isnumeric (timeout) && isscalar (timeout) && isreal (timeout) && timeout > 0))
        error ("vexa:badArgument", "vexa_parfeval: Timeout must be a positive number of seconds");
      endif
    else
      files = vexa_attached ("vexa_parfeval", varargin{end}, fun);
      attached = true;
    endif
    varargin(end - 1:end) = [];
  endwhile
  if (! attached && strcmp (functions (fun).type, "simple"))
    files = vexa_attached ("vexa_parfeval", {}, fun);   # a named function's own file
  endif
  id = vexa_futures ("submit", fun, nout, varargin, files, double (timeout), double (retries));
  vexa_future_callbacks ("watch");      # it moves on at the prompt too
  ## Its outputs and record go with its last copy.
  f = struct ("ID", id, "Cleanup", onCleanup (@() vexa_futures ("forget", id)));
endfunction
