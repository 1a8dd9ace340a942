## -*- texinfo -*-
## @deftypefn  {} {} vexa_mcast (@var{tids}, @var{tag}, @var{value})
## @deftypefnx {} {} vexa_mcast (@dots{}, "Encoding", @var{encoding})
## @deftypefnx {} {} vexa_mcast (@dots{}, "Relay", @var{relay})
## Send one Octave value to every task of @var{tids} (the sender itself is
## left out, as PVM does). Failures raise @code{vexa:sendFailed}.
##
## The value goes as one multicast, which the daemons hand on: the call
## returns at once, whatever the tasks are doing. With direct routes
## chosen (@code{vexa_option ("Route", "RouteDirect")}) a large value (64 KB or
## more) is packed once and sent to each task over its direct route in
## large fragments instead, which is several times faster across hosts
## (the daemons hand a multicast on in small datagrams, from this host to
## every other one); as with every send over a direct route, the call may
## then wait until each task takes part in the virtual machine again.
##
## With @code{"Relay", true} a large value (64 KB or more) to more than
## three tasks is handed on by the tasks themselves, down a tree in which
## each task hands it to three others as it takes it: the daemons then
## carry it from many hosts at once, where they would carry it from this
## host to every other one in turn. Every task must then receive it with
## @code{vexa_recv}, which takes the value from the task above it in the
## tree (the source it gives is still this task); a task that has not taken
## it yet holds it up for those below it, and a receive whose task above
## has gone raises @code{vexa:relayFailed}.
##
## @example
## @group
## vexa_mcast (workers, 5, struct ("step", 3));
## vexa_mcast (workers, 6, rand (1e5, 1), "Relay", true);
## @end group
## @end example
## @seealso{vexa_send}
## @end deftypefn

function vexa_mcast (tids, tag, value, varargin)
  DIRECT_FROM = 65536;                  # bytes
  RELAY_ABOVE = 3;                      # receivers: as many as the sender's share of a tree
  ROUTE = 1; DIRECT = 3;
  vexa_need_daemon ("vexa_mcast");
  vexa_temp_dir ();                     # handles travel as images in a temporary folder
  usage = "vexa_mcast: call it as vexa_mcast (TIDS, TAG, VALUE[, \"Encoding\", ENCODING][, \"Relay\", RELAY])";
  if (nargin < 3 || mod (numel (varargin), 2) != 0)
    error ("vexa:badArgument", usage);
  endif
  vexa_args ("vexa_mcast", "TIDS", "tids", tids, "TAG", "tag", tag);
  encoding = 0;
  relay = false;
  for k = 1:2:numel (varargin)
    if (! ischar (varargin{k}))
      error ("vexa:badArgument", usage);
    endif
    switch (lower (varargin{k}))
      case "encoding"
        encoding = vexa_names ("encoding", varargin{k + 1});
      case "relay"
        relay = varargin{k + 1};
        if (! ((islogical (relay) || isnumeric (relay)) && isscalar (relay) && isreal (relay) && ! isnan (relay)))
          error ("vexa:badArgument", "vexa_mcast: Relay must be true or false");
        endif
        relay = logical (relay);
      otherwise
        error ("vexa:badArgument", "vexa_mcast: unknown option '%s': use Encoding or Relay", varargin{k});
    endswitch
  endfor
  if (isstruct (value) || iscell (value))
    value = vexa_constants ("unguard", value);   # a constant goes as its value and id
  endif
  tids = tids(:)';
  large = sizeof (value) >= DIRECT_FROM;
  if (relay && large)
    tids = unique (tids(tids != vexa (400)), "stable");
    if (numel (tids) > RELAY_ABOVE)
      vexa_relay ("send", tids, tag, value, encoding);
      return;
    endif
  endif
  if (numel (tids) < 2 || ! large || vexa (200, ROUTE) != DIRECT)
    vexa_check (vexa (2000, tids, tag, value, "", encoding), "multicasting", "vexa:sendFailed");
    return;
  endif
  each_directly (unique (tids(tids != vexa (400)), "stable"), tag, value, encoding);
endfunction

## One packed message sent to each task in turn (over the direct routes the
## caller chose) in large fragments; the caller's fragment size is restored.
function each_directly (tids, tag, value, encoding)
  FRAGMENT = 10; LARGE_FRAGMENT = 65536;
  fragment = vexa (200, FRAGMENT);
  restore = onCleanup (@() vexa (201, FRAGMENT, fragment));
  vexa (201, FRAGMENT, max (fragment, LARGE_FRAGMENT));
  vexa_check (vexa (600, encoding), "multicasting", "vexa:sendFailed");
  vexa_check (vexa (706, value, ""), "multicasting", "vexa:sendFailed");
  for t = tids
    vexa_check (vexa (800, t, tag), sprintf ("multicasting to t%x", t), "vexa:sendFailed");
  endfor
endfunction
