## -*- texinfo -*-
## @deftypefn  {} {[@var{value}, @var{src}, @var{tag}] =} vexa_recv ()
## @deftypefnx {} {[@dots{}] =} vexa_recv (@var{tid}, @var{tag})
## @deftypefnx {} {[@dots{}] =} vexa_recv (@var{tid}, @var{tag}, @var{timeout})
## Receive one Octave value sent with @code{vexa_send} (or 706/2000).
##
## @var{tid} and @var{tag} select the message (-1, the default, takes any);
## @var{timeout} is in seconds (default: wait for ever; Ctrl-C ends the
## wait). No message in time raises @code{vexa:timeout}; a message that is
## not a value raises @code{vexa:badMessage}. A value multicast with
## @code{vexa_mcast}'s @code{"Relay"} comes from the task above this one in
## its tree, and is handed on to those below before it is returned; the
## source given is still the sender.
##
## @example
## @group
## [v, src, tag] = vexa_recv (-1, -1, 30);
## @end group
## @end example
## @seealso{vexa_send, vexa_probe}
## @end deftypefn

function [value, src, tag] = vexa_recv (varargin)
  ## The usual call goes whole to the gateway, which checks it and receives,
  ## or gives it back untouched (status 2): each statement here is part of
  ## every message's cost.
  if (nargout < 2)                      # the gateway makes only the outputs asked for
    [value, status] = vexa (2005, varargin{:});
  else
    [value, status, src, tag] = vexa (2005, varargin{:});
  endif
  if (status != 0)
    if (status == 3)                    # a multicast its receivers hand on (vexa_mcast's Relay)
      [value, src, tag] = relayed (value, varargin{:});
    else
      [value, src, tag] = closer_look (status, varargin{:});
    endif
  endif
endfunction

## The value a relayed multicast's header (the message the gateway took)
## announces.
function [value, src, tag] = relayed (header, tid, tag, timeout = Inf)
  [~, ~, tag, src] = vexa (606, vexa (603));
  value = vexa_relay ("follow", header, src, tag, timeout);
endfunction

function [value, src, tag] = closer_look (status, tid, tag, timeout, varargin)
  if (nargin > 4)
    error ("Octave:invalid-fun-call", "vexa_recv: function called with too many inputs");
  endif
  if (nargin < 2), tid = -1; endif
  if (nargin < 3), tag = -1; endif
  if (nargin < 4), timeout = Inf; endif
  want = tag;
  if (status == 2)
    vexa_message_ready ("vexa_recv");
    if (! (isnumeric (tid) && isscalar (tid) && isreal (tid) && tid == fix (tid) ...
           && isnumeric (want) && isscalar (want) && isreal (want) && want == fix (want) ...
           && isnumeric (timeout) && isscalar (timeout) && isreal (timeout) && timeout >= 0))
      vexa_args ("vexa_recv", "TID", "tid", tid, "TAG", "tag", want, "TIMEOUT", "seconds", timeout);
    endif
    [value, name, status, src, tag] = vexa (2001, tid, want, wait_seconds (timeout));
    if (status == 0 && strcmp (name, "vexa:relayed"))
      value = vexa_relay ("follow", value, src, tag, timeout);
    endif
    if (status == 0)
      return;
    endif
  endif
  if (status == 1)
    error ("vexa:timeout", "vexa_recv: no message (from %s, tag %d) within %g s; is the sender running (vexa_tasks)?", ...
           tid_text (tid), want, timeout);
  endif
  vexa_check (status, "receiving a value", "vexa:badMessage");
endfunction

function t = wait_seconds (timeout)
  t = timeout;
  if (t == Inf), t = -1; endif          # the gateway's for ever
endfunction

function t = tid_text (tid)
  if (tid == -1), t = "any task"; else, t = sprintf ("t%x", tid); endif
endfunction
