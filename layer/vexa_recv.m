## -*- texinfo -*-
## @deftypefn  {} {[@var{value}, @var{src}, @var{tag}] =} vexa_recv ()
## @deftypefnx {} {[@dots{}] =} vexa_recv (@var{tid}, @var{tag})
## @deftypefnx {} {[@dots{}] =} vexa_recv (@var{tid}, @var{tag}, @var{timeout})
## Receive one Octave value sent with @code{vexa_send} (or 706/2000).
##
## @var{tid} and @var{tag} select the message (-1, the default, takes any);
## @var{timeout} is in seconds (default: wait for ever; Ctrl-C ends the
## wait). No message in time raises @code{vexa:timeout}; a message that is
## not a value raises @code{vexa:badMessage}.
##
## @example
## @group
## [v, src, tag] = vexa_recv (-1, -1, 30);
## @end group
## @end example
## @seealso{vexa_send, vexa_probe}
## @end deftypefn

function [value, src, tag] = vexa_recv (tid, tag, timeout)
  persistent ready;                     # kept cheap: its cost is part of every message's
  if (! (strcmp (ready, getenv ("PVM_VMID")) && ! isempty (getenv ("TEMP"))))
    ready = vexa_message_ready ("vexa_recv");
  endif
  if (nargin < 1), tid = -1; endif
  if (nargin < 2), tag = -1; endif
  if (nargin < 3), timeout = Inf; endif
  ## The usual call passes at once; anything else gets vexa_args' verdict.
  if (! (isnumeric (tid) && isscalar (tid) && isreal (tid) && tid == fix (tid) ...
         && isnumeric (tag) && isscalar (tag) && isreal (tag) && tag == fix (tag) ...
         && isnumeric (timeout) && isscalar (timeout) && isreal (timeout) && timeout >= 0))
    vexa_args ("vexa_recv", "TID", "tid", tid, "TAG", "tag", tag, "TIMEOUT", "seconds", timeout);
  endif
  want = tag;
  if (timeout == Inf), timeout = -1; endif
  if (nargout < 2)                      # the gateway makes only the outputs asked for
    [value, ~, status] = vexa (2001, tid, want, timeout);
  else
    [value, ~, status, src, tag] = vexa (2001, tid, want, timeout);
  endif
  if (status == 0)
    return;
  elseif (status == 1)
    error ("vexa:timeout", "vexa_recv: no message (from %s, tag %d) within %g s; is the sender running (vexa_tasks)?", ...
           tid_text (tid), want, timeout);
  endif
  vexa_check (status, "receiving a value", "vexa:badMessage");
endfunction

function t = tid_text (tid)
  if (tid == -1), t = "any task"; else, t = sprintf ("t%x", tid); endif
endfunction
