## -*- texinfo -*-
## @deftypefn  {} {@var{tf} =} vexa_wait (@var{F})
## @deftypefnx {} {@var{tf} =} vexa_wait (@var{F}, @var{timeout})
## @deftypefnx {} {@var{tf} =} vexa_wait (@dots{}, "Verbose", true)
## Wait until every future of @var{F} has ended (finished, failed or
## cancelled): true then; false when @var{timeout} seconds passed first
## (default: wait). Ctrl-C ends the wait; the futures go on. With
## @qcode{"Verbose"}, the wait shows its progress as @code{vexa_cellfun}
## does: futures ended and failed, their rate and the time left.
##
## @example
## @group
## for k = 1:8, F(k) = vexa_parfeval (@@(x) x^2, 1, k); endfor
## if (vexa_wait (F, 30))
##   r = arrayfun (@@vexa_fetch, F)
## endif
## @end group
## @end example
## @seealso{vexa_parfeval, vexa_fetch, vexa_cancel}
## @end deftypefn

function tf = vexa_wait (F, timeout, varargin)
  ids = vexa_future_ids (F, "vexa_wait");
  if (nargin < 2 || (ischar (timeout) && strcmpi (timeout, "Verbose")))
    if (nargin >= 2), varargin = [{timeout}, varargin]; endif
    timeout = Inf;
  endif
  if (! (isnumeric (timeout) && isscalar (timeout) && isreal (timeout) && timeout >= 0))
    error ("vexa:badArgument", "vexa_wait: TIMEOUT must be a number of seconds, 0 or more (Inf: wait)");
  endif
  verbose = false;
  if (! isempty (varargin))
    v = varargin{end};
    if (! (numel (varargin) == 2 && ischar (varargin{1}) && strcmpi (varargin{1}, "Verbose") ...
           && (islogical (v) || isnumeric (v)) && isscalar (v)))
      error ("vexa:badArgument", "vexa_wait: the one option is \"Verbose\", true or false");
    endif
    verbose = logical (v);
  endif
  waiting = tic ();
  left = ids(vexa_futures ("states", ids) < 2);
  if (verbose)
    shown = vexa_progress ("start", "vexa_wait", numel (ids), "futures");
  endif
  while (! isempty (left))                # moved on once at least, also with no time to wait
    states = vexa_futures ("pump", left, max (0, min (merge (verbose, 0.25, 1), timeout - toc (waiting))), "vexa_wait");
    left = left(states < 2);
    if (verbose)
      shown = vexa_progress ("update", shown, numel (ids) - numel (left), failed (ids), numel (vexa_pool ("list")));
    endif
    if (toc (waiting) >= timeout)
      break;
    endif
  endwhile
  if (verbose)
    vexa_progress ("finish", shown, numel (ids) - numel (left), failed (ids), numel (vexa_pool ("list")));
  endif
  tf = isempty (left);
endfunction

function n = failed (ids)
  n = sum (vexa_futures ("states", ids) == 3);
endfunction
