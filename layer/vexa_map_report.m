## -*- texinfo -*-
## @deftypefn {} {@var{report} =} vexa_map_report ()
## The record of the last @code{vexa_cellfun} or @code{vexa_arrayfun} call of
## this Octave: a struct array, one element per item, with fields
## @code{Index} (the item), @code{Worker} (the task id of the worker whose
## result was used, or of the last that had it), @code{Host} (that worker's
## host), @code{Start} and @code{Finish} (seconds from the call's start: when
## the item's last try was sent and when its result came), @code{Tries} and
## @code{Failed} (true when the item ended in an error). Empty before the
## first map. @code{vexa_timeline} draws it.
##
## @example
## @group
## r = vexa_cellfun (@@(x) x^2, num2cell (1:100));
## report = vexa_map_report ();
## sum ([report.Tries] > 1)            # items tried again
## @end group
## @end example
## @seealso{vexa_timeline, vexa_cellfun, vexa_pool_status}
## @end deftypefn

function report = vexa_map_report ()
  report = vexa_last_map ("get");
endfunction
