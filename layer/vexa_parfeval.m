## -*- texinfo -*-
## @deftypefn  {} {@var{f} =} vexa_parfeval (@var{fun}, @var{nout}, @var{x1}, @dots{})
## @deftypefnx {} {@var{f} =} vexa_parfeval (@dots{}, "AttachedFiles", @var{files})
## Queue @code{@var{fun} (@var{x1}, @dots{})} with @var{nout} outputs on a
## worker of the pool (the one @code{vexa_cellfun} uses, started if needed)
## and return at once. The future @var{f} is a value: futures go in arrays,
## @code{F(k) = vexa_parfeval (@dots{})}. Its outputs come with
## @code{vexa_fetch}, the next one to finish with @code{vexa_fetch_next};
## @code{vexa_wait} waits for several and @code{vexa_cancel} cancels them.
## A future whose worker dies is run once more on another, then fails with
## @code{vexa:workerDied}; closing the pool cancels the futures not ended.
## The last two arguments @qcode{"AttachedFiles"}, @var{files} send files
## to the workers first, as for @code{vexa_cellfun}.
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
  if (numel (varargin) >= 2 && ischar (varargin{end - 1}) && strcmpi (varargin{end - 1}, "AttachedFiles"))
    files = vexa_attached ("vexa_parfeval", varargin{end}, fun);
    varargin(end - 1:end) = [];
  elseif (strcmp (functions (fun).type, "simple"))
    files = vexa_attached ("vexa_parfeval", {}, fun);   # a named function's own file
  endif
  f = struct ("ID", vexa_futures ("submit", fun, nout, varargin, files));
endfunction
