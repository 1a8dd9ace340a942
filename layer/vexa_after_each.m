## -*- texinfo -*-
## @deftypefn {} {} vexa_after_each (@var{F}, @var{fun})
## Run @code{@var{fun} (@var{outputs}@dots{})} in this Octave once for each
## future of @var{F} (from @code{vexa_parfeval}) as it finishes, with that
## future's outputs. The futures move on, and the callbacks run, inside every
## call that waits on futures (@code{vexa_wait}, @code{vexa_fetch},
## @code{vexa_fetch_next}) and also while Octave waits at its prompt (an
## input event hook, there while a future runs or a callback waits). A future
## that fails or is cancelled is passed over (@code{vexa_fetch} raises its
## error); one that finished already has its callback run at once. An error
## in @var{fun} becomes the warning @code{vexa:callbackFailed} and stops
## nothing else.
##
## @example
## @group
## F = arrayfun (@@(k) vexa_parfeval (@@(x) x^2, 1, k), 1:8);
## vexa_after_each (F, @@(y) printf ("got %g\n", y));
## vexa_wait (F);
## @end group
## @end example
## @seealso{vexa_parfeval, vexa_wait, vexa_fetch_next}
## @end deftypefn

function vexa_after_each (F, fun)
  if (nargin != 2)
    error ("vexa:badArgument", "vexa_after_each: call it as vexa_after_each (F, FUN)");
  endif
  ids = vexa_future_ids (F, "vexa_after_each");
  if (! is_function_handle (fun))
    error ("vexa:badArgument", "vexa_after_each: FUN must be a function handle, called with a future's outputs");
  endif
  vexa_future_callbacks ("add", ids, fun);
endfunction

%!test
%! vexa_start ();
%! F = arrayfun (@(k) vexa_parfeval (@(x) x^2, 1, k), 1:4);
%! vexa_after_each (F, @(y) vexa_send (vexa_mytid (), 9, y));   # in this Octave, in its own context
%! assert (vexa_wait (F, 60));
%! got = arrayfun (@(k) vexa_recv (-1, 9, 10), 1:4);
%! assert (sort (got), [1 4 9 16]);
%!error <F must be futures> vexa_after_each (3, @disp)
