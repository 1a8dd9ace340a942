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
  persistent from = 1;                    # after the last future given: draining looks there first
  if (! (isstruct (F) && numfields (F) == 2 && isfield (F, "ID") && isfield (F, "Cleanup")))
    vexa_future_ids (F, "vexa_fetch_next");   # says what is wrong
  endif
  if (nargin < 2)
    timeout = Inf;
  endif
  if (! (isnumeric (timeout) && isscalar (timeout) && isreal (timeout) && timeout >= 0))
    error ("vexa:badArgument", "vexa_fetch_next: TIMEOUT must be a number of seconds, 0 or more (Inf: wait)");
  endif
  k = [];
  varargout = cell (1, max (nargout - 1, 0));
  ## The futures moved on once (nothing waited for), then the 64 after the
  ## last one given looked at first: draining costs each call alike however
  ## many F holds. Else all of them, in one vectorized step a turn.
  vexa_futures ("pump", [], 0, "vexa_fetch_next");
  span = from:min (numel (F), from + 63);
  ids = [F(span).ID];
  ready = [];
  if (isnumeric (ids) && numel (ids) == numel (span))
    ready = span(vexa_futures ("next", ids));
  endif
  if (isempty (ready))
    ids = vexa_future_ids (F, "vexa_fetch_next");
    waiting = tic ();
    moved = false;                        # moved on once at least, also with no time to wait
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
  endif
  k = ready;
  from = k + 1;
  [state, out, err] = vexa_futures ("give", F(k).ID);
  if (state == 3)
    error (vexa_item_error (err));        # with the frames where it failed, when it came with them
  endif
  n = min (numel (varargout), numel (out));
  varargout(1:n) = out(1:n);
endfunction
