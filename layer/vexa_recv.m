## -*- texinfo -*-
## @deftypefn  {} {[@var{value}, @var{src}, @var{tag}] =} vexa_recv ()
## @deftypefnx {} {[@dots{}] =} vexa_recv (@var{tid}, @var{tag})
## @deftypefnx {} {[@dots{}] =} vexa_recv (@var{tid}, @var{tag}, @var{timeout})
## Receive one Octave value sent with @code{vexa_send} (or 706/2000).
##
## @var{tid} and @var{tag} select the message (-1, the default, takes any);
## @var{timeout} is in seconds (by default, or when empty, wait for ever;
## Ctrl-C ends the wait). No message in time raises @code{vexa:timeout}; a
## message that is not a value raises @code{vexa:badMessage}. A value
## multicast with @code{vexa_mcast}'s @code{"Relay"} comes from the task
## above this one in its tree, and is handed on to those below before it is
## returned; the source given is still the sender.
##
## @example
## @group
## [v, src, tag] = vexa_recv (-1, -1, 30);
## @end group
## @end example
## @seealso{vexa_send, vexa_probe}
## @end deftypefn

function [value, src, tag] = vexa_recv (tid = -1, msgtag = -1, timeout = [])
  ## The usual call goes whole to the gateway, which checks it and receives,
  ## or gives it back untouched (status 2): each statement here is part of
  ## every message's cost. The arguments are named, as a varargin passed on
  ## costs a third of the call; the gateway takes an empty TIMEOUT, the
  ## default, for ever. Each output of the gateway costs 0.7 us, a second
  ## one twice that: asked for the value alone, the gateway raises
  ## vexa:recvStatus for what is not a plain receive (a try costs a fifth of
  ## a look at the value); without the tag, a status comes in the value (the
  ## source 0; -1 with the header of a relayed multicast), else in the tag.
  if (nargout < 2)
    try
      value = vexa (2005, tid, msgtag, timeout);
    catch err
      value = raised (err, tid, msgtag, timeout);
    end_try_catch
  elseif (nargout < 3)
    [value, src] = vexa (2005, tid, msgtag, timeout);
    if (src <= 0)
      [value, src] = not_plain (value, src == -1, tid, msgtag, timeout);
    endif
  else
    [value, src, tag] = vexa (2005, tid, msgtag, timeout);
    if (! src)
      if (tag != 3)
        value = tag;
      endif
      [value, src, tag] = not_plain (value, tag == 3, tid, msgtag, timeout);
    endif
  endif
endfunction

## The status the gateway raised; a relayed header it kept, followed.
function value = raised (err, tid, msgtag, timeout)
  if (! strcmp (err.identifier, "vexa:recvStatus"))
    rethrow (err);
  endif
  status = str2double (regexp (err.message, 'status (-?\d+)', 'tokens', 'once'){1});
  if (status == 3)
    value = not_plain (vexa (2013), true, tid, msgtag, timeout);
  else
    value = not_plain (status, false, tid, msgtag, timeout);
  endif
endfunction

## What came when the gateway received no value as it is: the header of a
## multicast its receivers hand on (RELAYED), or else the status.
function [value, src, tag] = not_plain (what, relay, tid, msgtag, timeout)
  if (isempty (timeout))
    timeout = Inf;
  endif
  if (relay)
    [value, src, tag] = relayed (what, timeout);
  else
    [value, src, tag] = closer_look (what, tid, msgtag, timeout);
  endif
endfunction

function [value, src, tag] = relayed (header, timeout)
  [~, ~, tag, src] = vexa (606, vexa (603));
  value = vexa_relay ("follow", header, src, tag, timeout);
endfunction

function [value, src, tag] = closer_look (status, tid, want, timeout)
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

%!test
%! vexa_start ();
%! vexa_send (vexa_mytid (), 7, {1, "two"});
%! [v, src, tag] = vexa_recv (-1, -1, 30);
%! assert (v, {1, "two"}); assert (src, vexa_mytid ()); assert (tag, 7);
