## -*- texinfo -*-
## @deftypefn  {} {[@var{k}, @var{o1}, @dots{}] =} vexa_fetch_next (@var{F})
## @deftypefnx {} {[@var{k}, @var{o1}, @dots{}] =} vexa_fetch_next (@var{F}, @var{timeout})
## The index in @var{F} of the next future to finish that
## @code{vexa_fetch_next} has not yet given, with its outputs. @var{k} and
## the outputs are empty when none finished within @var{timeout} seconds
## (default: wait), or when every future of @var{F} has been given or was
## cancelled. A future that failed raises its error here, once.
##
## @example
## @group
## for k = 1:4, F(k) = vexa_parfeval (@@(n) sum (rand (n, 1)), 1, (5 - k) * 1e6); endfor
## for j = 1:4
##   [k, s] = vexa_fetch_next (F);
##   printf ("future %d gave %g\n", k, s);
## endfor
## @end group
## @end example
## @seealso{vexa_parfeval, vexa_fetch, vexa_wait}
## @end deftypefn

function [k, varargout] = vexa_fetch_next (F, timeout)
  ids = vexa_future_ids (F, "vexa_fetch_next");
  if (nargin < 2)
    timeout = Inf;
  endif
  if (! (isnumeric (timeout) && isscalar (timeout) && isreal (timeout) && timeout >= 0))
    error ("vexa:badArgument", "vexa_fetch_next: TIMEOUT must be a number of seconds, 0 or more (Inf: wait)");
  endif
  k = [];
  varargout = cell (1, max (nargout - 1, 0));
  waiting = tic ();
  ## Each turn looks at the futures' states in one vectorized step: draining
  ## many costs each call alike.
  moved = false;                          # moved on once at least, also with no time to wait
  while (true)
    [ready, left] = vexa_futures ("next", ids);
    if (! isempty (ready))
      break;
    endif
    if (isempty (left) || (moved && toc (waiting) >= timeout))
      return;
    endif
    vexa_futures ("pump", left, max (0, min (1, timeout - toc (waiting))), "vexa_fetch_next");
    moved = true;
  endwhile
  k = ready;
  [state, out, err] = vexa_futures ("give", ids(k));
  if (state == 3)
    error (vexa_item_error (err));        # with the frames where it failed, when it came with them
  endif
  n = min (numel (varargout), numel (out));
  varargout(1:n) = out(1:n);
endfunction
