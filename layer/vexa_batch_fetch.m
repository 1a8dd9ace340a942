## -*- texinfo -*-
## @deftypefn  {} {@var{out} =} vexa_batch_fetch (@var{name})
## @deftypefnx {} {@var{out} =} vexa_batch_fetch (@var{name}, @var{timeout})
## @deftypefnx {} {@var{out} =} vexa_batch_fetch (@dots{}, "JobFolder", @var{folder})
## The outputs of the job @var{name} of @code{vexa_batch}, as a cell array
## (a script's job: one structure, its workspace), from any Octave of the
## user's; the job stays until @code{vexa_batch_delete}.
##
## A job that failed raises its own error here, with its identifier and
## message; one whose runner died more often than it may be run again
## raises @code{vexa:workerDied}, a cancelled one @code{vexa:cancelled}.
## A job not yet ended is waited for up to @var{timeout} seconds (default 0:
## no wait), looked after meanwhile as @code{vexa_batch_list} does, then
## @code{vexa:timeout} is raised; the job goes on. Ctrl-C ends the wait.
##
## @example
## @group
## vexa_batch (@@(n) sum (1:n), 1, 100, "Name", "sum100");
## out = vexa_batch_fetch ("sum100", 60)
##   @result{} out = @{ [1,1] = 5050 @}
## @end group
## @end example
## @seealso{vexa_batch, vexa_batch_list, vexa_batch_delete}
## @end deftypefn

function out = vexa_batch_fetch (name, timeout = 0, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  if (ischar (timeout) && nargin >= 3)   # vexa_batch_fetch (NAME, "JobFolder", FOLDER)
    varargin = [{timeout}, varargin];
    timeout = 0;
  endif
  vexa_batch_name ("vexa_batch_fetch", name);
  if (! (isnumeric (timeout) && isscalar (timeout) && isreal (timeout) && timeout >= 0 && isfinite (timeout)))
    error ("vexa:badArgument", "vexa_batch_fetch: TIMEOUT must be a number of seconds, 0 or more");
  endif
  folder = vexa_batch_folder ("vexa_batch_fetch", vexa_batch_option ("vexa_batch_fetch", varargin), false);
  waited = tic ();
  while (true)
    [entry, ended] = vexa_batch_state ("vexa_batch_fetch", folder, name);
    if (ended)
      break;
    elseif (strcmp (entry.State, "cancelled"))
      error ("vexa:cancelled", "vexa_batch_fetch: job '%s' was cancelled and has no outputs; vexa_batch_delete removes it", name);
    endif
    left = timeout - toc (waited);
    if (left <= 0)
      error ("vexa:timeout", "vexa_batch_fetch: job '%s' is still %s after %g s; fetch it again later (it goes on)", ...
             name, entry.State, timeout);
    endif
    pause (min (0.25, left));          # Ctrl-C ends it here
  endwhile
  result = vexa_batch_read ("vexa_batch_fetch", [vexa_batch_job("vexa_batch_fetch", folder, name) "/result"], ...
                            {"ok", "outputs", "error"});
  if (isempty (result))
    error ("vexa:noJob", "vexa_batch_fetch: job '%s' was deleted meanwhile", name);
  elseif (! isequal (result.ok, true))
    e = result.error;
    if (! (isstruct (e) && isfield (e, "message") && isfield (e, "identifier") && ischar (e.message) && ischar (e.identifier)))
      error ("vexa:jobFolder", "vexa_batch_fetch: the result of job '%s' is damaged; vexa_batch_delete removes it", name);
    endif
    error (struct ("message", e.message, "identifier", e.identifier));
  endif
  if (! iscell (result.outputs))
    error ("vexa:jobFolder", "vexa_batch_fetch: the result of job '%s' is damaged; vexa_batch_delete removes it", name);
  endif
  out = result.outputs;
endfunction
