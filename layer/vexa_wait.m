## -*- texinfo -*-
## @deftypefn  {} {@var{tf} =} vexa_wait (@var{F})
## @deftypefnx {} {@var{tf} =} vexa_wait (@var{F}, @var{timeout})
## Wait until every future of @var{F} has ended (finished, failed or
## cancelled): true then; false when @var{timeout} seconds passed first
## (default: wait). Ctrl-C ends the wait; the futures go on.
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

function tf = vexa_wait (F, timeout)
  ids = vexa_future_ids (F, "vexa_wait");
  if (nargin < 2)
    timeout = Inf;
  endif
  if (! (isnumeric (timeout) && isscalar (timeout) && isreal (timeout) && timeout >= 0))
    error ("vexa:badArgument", "vexa_wait: TIMEOUT must be a number of seconds, 0 or more (Inf: wait)");
  endif
  waiting = tic ();
  left = ids(vexa_futures ("states", ids) < 2);
  while (! isempty (left))                # moved on once at least, also with no time to wait
    states = vexa_futures ("pump", left, max (0, min (1, timeout - toc (waiting))), "vexa_wait");
    left = left(states < 2);
    if (toc (waiting) >= timeout)
      break;
    endif
  endwhile
  tf = isempty (left);
endfunction
