## -*- texinfo -*-
## @deftypefn  {} {} vexa_send (@var{tid}, @var{tag}, @var{value})
## @deftypefnx {} {} vexa_send (@dots{}, "Encoding", @var{encoding})
## Send any Octave value to the task @var{tid} with message tag @var{tag}.
##
## @var{value} may be of any class and nesting (numbers, text, logical,
## sparse, cell, struct, function handles). @var{encoding} is
## @qcode{"default"} (XDR, any peer), @qcode{"raw"} (same architecture) or
## @qcode{"inplace"} (no copy into the library). Failures raise
## @code{vexa:sendFailed}.
##
## An array of 64 KB or more in the default or raw encoding goes in
## fragments of 64 KB, unless the caller chose larger ones
## (@code{vexa_option ("FragSize", @dots{})}), where the library's are 4 KB:
## each fragment costs a system call and an allocation on either side. The
## option is as it was after the call.
##
## @example
## @group
## vexa_send (worker, 1, struct ("a", 1, "b", @{@{"x"@}@}));
## [v, src] = vexa_recv (worker, 2, 10);
## @end group
## @end example
## @seealso{vexa_recv, vexa_mcast}
## @end deftypefn

function vexa_send (tid = [], tag = [], value = {}, option = [], encoding = [])
  ## The usual call goes whole to the gateway, which checks it and sends it,
  ## or gives it back untouched (status 2): each statement here is part of
  ## every message's cost. The arguments are named, as a varargin passed on
  ## costs a third of the call; the gateway takes the defaults (no task, no
  ## tag, a cell, no option) for what they are.
  if ((status = vexa (2004, tid, tag, value, option, encoding)))
    closer_look (status, nargin, tid, tag, value, {option, encoding}(1:max (0, nargin - 3)));
  endif
endfunction

## GIVEN of the arguments were given, OPTS the options among them.
function closer_look (status, given, tid, tag, value, opts)
  if (status < 0)                       # the gateway sent, and the library failed
    vexa_check (status, sprintf ("sending to t%x", tid), "vexa:sendFailed");
  endif
  vexa_message_ready ("vexa_send");
  if (given < 3)
    error ("vexa:badArgument", "vexa_send: call it as vexa_send (TID, TAG, VALUE[, \"Encoding\", ENCODING])");
  endif
  if (! (isnumeric (tid) && isscalar (tid) && isreal (tid) && tid == fix (tid) ...
         && isnumeric (tag) && isscalar (tag) && isreal (tag) && tag == fix (tag)))
    vexa_args ("vexa_send", "TID", "tids", tid, "TAG", "tag", tag);
    if (isempty (tid))
      error ("vexa:badArgument", "vexa_send: TID is empty: name the task to send to (vexa_mcast sends to a list)");
    endif
  endif
  encoding = 0;
  if (! isempty (opts))
    encoding = encoding_option (opts);
  endif
  if (isstruct (value) || iscell (value))
    value = vexa_constants ("unguard", value);   # a constant goes as its value and id
  endif
  if ((status = vexa (2000, tid, tag, value, "", encoding)) != 0)
    vexa_check (status, sprintf ("sending to t%x", tid(1)), "vexa:sendFailed");
  endif
endfunction

function encoding = encoding_option (opts)
  encoding = 0;
  for k = 1:2:numel (opts)
    if (! strcmpi (opts{k}, "Encoding") || k == numel (opts))
      error ("vexa:badArgument", "vexa_send: the only option is 'Encoding', NAME");
    endif
    encoding = vexa_names ("encoding", opts{k + 1});
  endfor
endfunction

%!test
%! vexa_start ();
%! me = vexa_mytid ();
%! vexa_send (me, 1, struct ("a", 1, "b", {{"x"}}));
%! [v, src] = vexa_recv (me, 1, 10);
%! assert (v, struct ("a", 1, "b", {{"x"}}));
%! assert (src, me);
