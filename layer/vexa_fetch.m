## -*- texinfo -*-
## @deftypefn {} {[@var{o1}, @dots{}] =} vexa_fetch (@var{f})
## Wait for the future @var{f} (from @code{vexa_parfeval}) and give its
## outputs. An error inside its function is raised here with its own
## identifier and message; a cancelled future raises @code{vexa:cancelled},
## one over its @qcode{"Timeout"} twice @code{vexa:timeout}, one whose
## worker died twice @code{vexa:workerDied}, and one whose virtual machine's
## daemon was lost @code{vexa:noDaemon}. Ctrl-C ends the wait; the future
## goes on.
##
## @example
## @group
## f = vexa_parfeval (@@(a, b) deal (a + b, a * b), 2, 3, 4);
## [s, p] = vexa_fetch (f)
##   @result{} s = 7
##   @result{} p = 12
## @end group
## @end example
## @seealso{vexa_parfeval, vexa_fetch_next, vexa_wait}
## @end deftypefn

function varargout = vexa_fetch (f)
  if (! (isstruct (f) && isscalar (f) && numfields (f) == 2 && isfield (f, "ID")))   # kept cheap
    if (numel (vexa_future_ids (f, "vexa_fetch")) != 1)
      error ("vexa:badArgument", "vexa_fetch: F must be one future (vexa_fetch_next takes several)");
    endif
  endif
  id = f.ID;
  [state, out, err] = vexa_futures ("result", id);
  while (state < 2)
    vexa_futures ("pump", id, 1, "vexa_fetch");
    [state, out, err] = vexa_futures ("result", id);
  endwhile
  if (state != 2)
    error (vexa_item_error (err));        # with the frames where it failed, when it came with them
  endif
  if (nargout > numel (out))
    error ("vexa:badArgument", "vexa_fetch: the future has %d outputs, %d asked for", numel (out), nargout);
  endif
  varargout = out(1:max (nargout, min (1, numel (out))));
endfunction
