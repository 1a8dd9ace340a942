function value = vexa_relay (op, varargin)
  ## A multicast its receivers hand on (vexa_mcast's "Relay"): the daemons
  ## carry a large message from one host to each other host in small
  ## datagrams, one host after another, so the value goes down a tree of the
  ## receivers instead, each handing it to up to FANOUT others as it takes it.
  ## The sender multicasts a small header to every receiver, in the caller's
  ## context, with its tag and an array name of its own (RELAYED_NAME, which
  ## vexa_recv's gateway call reports): the key, the tree (TIDS, and each
  ## one's PARENT, an index into TIDS, 0 for the sender) and a context of the
  ## sender's. The value itself travels in that context, which no receive of
  ## the caller's looks at, from each task to its children, as {key, value}.
  ## A header comes from the sender itself, so a receive for the sender's
  ## messages takes it, in their order.
  ##   vexa_relay ("send", tids, tag, value, encoding)
  ##   value = vexa_relay ("follow", header, src, tag, timeout)
  ##                    the value a header SRC sent announces, from this task's
  ##                    parent in the tree, handed on to its children
  FANOUT = 3;
  RELAYED_NAME = "vexa:relayed";
  switch (op)
    case "send"
      [tids, tag, value, encoding] = varargin{:};
      n = numel (tids);
      ## A heap: the sender's children are the first FANOUT, those of
      ## receiver j the FANOUT after j * FANOUT.
      parent = zeros (1, n);
      parent(FANOUT + 1:end) = floor (((FANOUT + 1:n) - 1) / FANOUT);
      key = vexa_new_key ();
      ctx = own_context ();
      header = struct ("key", key, "context", ctx, "encoding", encoding, "tids", tids, "parent", parent);
      vexa_check (vexa (2000, tids, tag, header, RELAYED_NAME), "multicasting", "vexa:sendFailed");
      send_in (ctx, tids(parent == 0), tag, struct ("key", key, "value", {value}), encoding);
      value = [];
    case "follow"
      [header, src, tag, timeout] = varargin{:};
      me = vexa (400);
      k = [];
      if (well_formed (header))
        k = find (header.tids == me);
      endif
      if (! (isscalar (k) && header.parent(k) < k))
        error ("vexa:badMessage", "vexa_recv: a relayed multicast from t%x that names no place for this task (t%x)", ...
               src, me);
      endif
      from = src;
      if (header.parent(k) > 0)
        from = header.tids(header.parent(k));
      endif
      body = take (header, from, tag, timeout, src);
      kids = header.tids(header.parent == k);
      if (! isempty (kids))
        status = send_in (header.context, kids, tag, body, header.encoding, false);
        if (status < 0)
          [~, text] = vexa_strerror (status);
          warning ("vexa:sendFailed", "vexa_recv: the multicast from t%x could not be handed on to %s: %s", ...
                   src, sprintf ("t%x ", kids), text);
        endif
      endif
      value = body.value;
  endswitch
endfunction

## This task's context for the values it relays, made once for this task id.
function ctx = own_context ()
  persistent owner = 0 made = 0;
  if (owner != vexa (400))
    made = vexa (110);
    vexa_check (min (made, 0), "making a context for a relayed multicast (110)", "vexa:sendFailed");
    owner = vexa (400);                 # once one is made
  endif
  ctx = made;
endfunction

## BODY sent to TIDS in context CTX (one multicast), the caller's context
## back after; a failure raised unless RAISE is false (then its status).
function status = send_in (ctx, tids, tag, body, encoding, raise = true)
  mine = vexa (112, ctx);                # the context it replaces
  unwind_protect
    status = vexa (2000, tids, tag, body, "", encoding);
  unwind_protect_cleanup
    vexa (112, mine);
  end_unwind_protect
  if (raise)
    vexa_check (status, "multicasting", "vexa:sendFailed");
  endif
endfunction

## A header as the sender makes it: whole numbers, a tree whose parents come
## before their children.
function ok = well_formed (h)
  whole = @(x, n) isnumeric (x) && isreal (x) && numel (x) == n && all (x == fix (x));
  ok = isstruct (h) && isscalar (h) && all (isfield (h, {"key", "context", "encoding", "tids", "parent"})) ...
       && whole (h.key, 1) && whole (h.context, 1) && whole (h.encoding, 1) ...
       && isvector (h.tids) && whole (h.tids, numel (h.tids)) && whole (h.parent, numel (h.tids)) ...
       && all (h.parent(:)' >= 0 & h.parent(:)' < 1:numel (h.tids));
endfunction

## The body of HEADER from task FROM in the header's context: another body
## there (an earlier multicast's, or one not from FROM's tree) is dropped.
## Waits as long as TIMEOUT allows and FROM is in the virtual machine.
function body = take (header, from, tag, timeout, src)
  WAIT_SLICE = 1;                       # seconds between looks at FROM
  started = tic ();
  mine = vexa (112, header.context);     # the context it replaces
  unwind_protect
    while (true)
      wait = WAIT_SLICE;
      if (timeout != Inf)
        wait = max (0, min (WAIT_SLICE, timeout - toc (started)));
      endif
      [body, ~, status] = vexa (2001, from, tag, wait);
      if (status == 0 && isstruct (body) && isscalar (body) && all (isfield (body, {"key", "value"})) ...
          && isequal (body.key, header.key))
        break;
      elseif (status < 0)
        vexa_check (status, "receiving a relayed multicast", "vexa:badMessage");
      endif
      if (timeout != Inf && toc (started) >= timeout)
        error ("vexa:timeout", "vexa_recv: the multicast from t%x did not come through t%x within %g s", ...
               src, from, timeout);
      endif
      if (status == 1)
        if (vexa (402, from) < 0)
          error ("vexa:relayFailed", ["vexa_recv: the multicast from t%x was to come through t%x, " ...
                                      "which is gone; ask t%x to send it again"], src, from, src);
        endif
      endif
    endwhile
  unwind_protect_cleanup
    vexa (112, mine);
  end_unwind_protect
endfunction
