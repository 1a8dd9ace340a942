function [out, narch, starting] = vexa_pool (op, varargin)
  ## The workers of vexa_cellfun, kept between calls inside this Octave (a
  ## locked function's persistent state: `clear all` leaves it, and no program
  ## started from here inherits it). A pool belongs to one daemon and one
  ## caller: when the daemon's address changed, or this task's id, the pool
  ## is forgotten, and a worker here is used only while the daemon lists it
  ## as a child of this task. The pool's messages travel in a PVM context of
  ## their own, which the workers inherit when they are spawned in it, so no
  ## receive of the caller's ever takes one. Nothing here asks another host
  ## through PVM (a host whose daemon stopped answering holds every question
  ## put to it for minutes; vexa_pool_hosts asks through the remote shell):
  ## a worker's end is learnt from its exit notification
  ## (EXITED, asked for once, at its start), and a worker of this host is
  ## also asked after, should that notification have been taken.
  ##   vexa_pool ("enter")          the pool's context made current; the caller's back
  ##   vexa_pool ("leave", ctx)     the caller's context again
  ##   [tids, narch] = vexa_pool ("get", n, hosts)
  ##                                n live workers (on those hosts), started as
  ##                                needed, and the number of data formats of
  ##                                the virtual machine's hosts
  ##   [tids, narch, starting] = vexa_pool ("get", n, hosts, true)
  ##                                the same, where workers started on this
  ##                                host (a virtual machine of one host) are
  ##                                not waited for: STARTING, those that
  ##                                have not joined yet
  ##   vexa_pool ("add", n, hosts)  n more workers (on those hosts), the new ids
  ##   vexa_pool ("start", n, host) n more on this host, not waited for
  ##   joined = vexa_pool ("settle", wait)
  ##                                those of that start seen joined now (with
  ##                                WAIT, once none is starting). One that
  ##                                ended before it joined is left to its exit
  ##                                report; when not one of the start ever
  ##                                joined, vexa:spawnFailed says why, as a
  ##                                waited-for start would
  ##   vexa_pool ("exited")         the kept workers reported ended (and dropped)
  ##   vexa_pool ("drop", tid)      a worker that ended or was killed
  ##   vexa_pool ("abandon", tid)   a worker left busy (its host may be lost): no
  ##                                more work, and nothing sent there for now
  ##   vexa_pool ("release")        the abandoned workers whose hosts are still
  ##                                listed told to leave
  ##   vexa_pool ("suspect", host)  a host that may be lost (a worker there over
  ##                                its time): no worker is started or used
  ##                                there, across calls, until a worker of it
  ##                                is heard of again or the host is dropped
  ##   vexa_pool ("suspects")       those hosts, as listed at the last "get"
  ##   vexa_pool ("close")          every worker told to leave, and their exit
  ##                                notifications taken (5 s at most)
  ##   vexa_pool ("forget")         the virtual machine is gone: nothing to tell
  ##   vexa_pool ("list")           the ids kept
  ##   vexa_pool ("free", ids)      the workers that got these constants told to
  ##                                drop them (their last copy here went)
  P = vexa_protocol ();
  persistent state;
  if (isempty (state))
    mlock ();                             # once: the pool outlives `clear all`
    state = fresh ();
  endif
  out = state.tids;
  starting = zeros (0, 1);
  switch (op)
    case "enter"
      identity = vexa_daemon_identity ();
      if (! strcmp (identity, state.daemon) || state.owner != vexa (400))
        state = fresh (state);           # another daemon: its task ids name other tasks
        state.daemon = identity;
        state.owner = vexa (400);
      endif
      if (isempty (state.context))
        state.context = vexa (110);
      endif
      out = vexa (112, state.context);
    case "leave"
      vexa (112, varargin{1});
    case "get"
      [n, hosts] = varargin{1:2};
      eager = numel (varargin) > 2 && varargin{3};
      if (! isempty (state.pending))
        vexa_pool ("settle", ! eager);    # workers started earlier and not waited for
      endif
      ## The host table asked once (each question to the daemon is a round
      ## trip), and numeric lists matched with vexa_in: part of every call.
      [s, nhosts, narch, host_tids, host_names] = vexa (404);
      vexa_check (s, "listing the hosts (404)", "vexa:noDaemon");
      host_tids = host_tids(1:nhosts);
      state.suspect = state.suspect(vexa_in (state.suspect, host_tids));   # a dropped host is no suspect
      vexa_pool ("exited");
      tids = state.tids;
      at = zeros (size (tids));                   # each worker's host
      for k = 1:numel (tids)
        at(k) = vexa (406, tids(k));
      endfor
      here = vexa (406, vexa (400));
      mine = children_here (here);
      local = at == here;
      keep = ! local | vexa_in (tids, mine);      # this host's daemon answers at once
      tids = tids(keep); at = at(keep);
      listed = vexa_in (at, host_tids);
      tids = tids(listed); at = at(listed);
      doubtful = vexa_in (at, state.suspect);     # asking them could hold for minutes
      state.left = [state.left; tids(doubtful)];
      tids = tids(! doubtful); at = at(! doubtful);
      usable = tids;
      if (! isempty (hosts))
        named = ismember (cellstr (host_names(1:nhosts, :)), hosts);
        usable = tids(vexa_in (at, host_tids(named)));
      endif
      state.tids = tids;
      if (numel (usable) < n)
        ## One host, and every worker on it: the call can begin with the
        ## first that join, while the others start.
        if (eager && isempty (hosts) && nhosts == 1 && host_tids(1) == here && isempty (state.pending))
          usable = [usable; vexa_pool("start", n - numel (usable), strtrim (host_names(1, :)))];
        else
          usable = [usable; vexa_pool("add", n - numel (usable), hosts)];
        endif
      endif
      out = usable(1:n);
      if (! isempty (state.pending))
        starting = state.pending.tids(vexa_in (state.pending.tids, out));
      endif
    case "add"
      [n, hosts] = varargin{:};
      [hosts, dead] = vexa_pool_hosts (hosts, state.suspect, state.tids);
      state.suspect = union (state.suspect, dead);   # warned of by the map, and left alone after
      started = vexa_pool_spawn (n, hosts);
      state.tids = [state.tids; started];
      vexa_notify ("TaskExit", P.EXITED, started);
      out = started;
    case "start"
      [n, host] = varargin{:};
      [started, state.pending] = vexa_pool_spawn (n, {host}, false);
      state.pending.joined = false;       # none of them yet
      state.tids = [state.tids; started];
      vexa_notify ("TaskExit", P.EXITED, started);
      out = started;
    case "settle"
      out = zeros (0, 1);
      if (! isempty (state.pending))
        p = state.pending;
        [joined, ended, late] = joining (p, varargin{1});
        if (late)                         # not there by now: ended, as failed
          for t = p.tids(! joined & ! ended)'
            vexa (304, t);
          endfor
          ended = ! joined;
        endif
        p.joined = p.joined || any (joined);
        ## An ended one stays among the pool's workers until its exit is
        ## reported, so that the map drops it as any worker that ended.
        if (all (ended) && ! p.joined)
          state.pending = [];
          state.tids = state.tids(! vexa_in (state.tids, p.tids));
          start_failed (p, late);
        endif
        out = p.tids(joined);
        p.tids = p.tids(! joined & ! ended);
        if (isempty (p.tids))
          state.pending = [];
          vexa_remove_folder (p.errdir);  # there when one failed
        else
          state.pending = p;
        endif
      endif
    case "exited"
      gone = [];
      while (vexa (808, -1, P.EXITED) > 0)
        [~, tid] = vexa (705, 1, 1);
        gone(end + 1, 1) = tid;
      endwhile
      out = zeros (0, 1);
      if (! isempty (gone))
        out = intersect (state.tids, gone);
        state.tids = state.tids(! ismember (state.tids, gone));
        heard = arrayfun (@(t) vexa (406, t), intersect ([state.left; state.told], gone));
        state.suspect = setdiff (state.suspect, heard);   # its host answered after all (or was dropped)
        state.left = setdiff (state.left, gone);
        state.told = setdiff (state.told, gone);
      endif
    case "drop"
      state.tids = state.tids(state.tids != varargin{1});
    case "abandon"
      state.tids = state.tids(state.tids != varargin{1});
      state.left(end + 1, 1) = varargin{1};
    case "release"
      if (isempty (state.left))
        return;                           # most calls: the host table is not asked for
      endif
      left = state.left;
      left = left(ismember (arrayfun (@(t) vexa (406, t), left), [vexa_hosts().tid]));
      for t = left'
        vexa (2000, t, P.STOP, []);
      endfor
      state.told = [state.told; left];    # heard of again when they exit
      state.left = zeros (0, 1);
    case "close"
      if (isempty (state.context) || ! strcmp (vexa_daemon_identity (), state.daemon))
        state = fresh (state);
        return;
      endif
      caller = vexa (112, state.context);
      if (! isempty (state.pending))     # those not joined yet are ended; the others told below
        left = state.pending.tids(! joining (state.pending, false));
        for t = left'
          vexa (304, t);
        endfor
        state.tids = state.tids(! vexa_in (state.tids, left));
        vexa_remove_folder (state.pending.errdir);
        state.pending = [];
      endif
      tids = state.tids;
      for t = tids'
        vexa (2000, t, P.STOP, []);
      endfor
      state.tids = zeros (0, 1);
      vexa_pool ("release");
      waiting = tic ();
      while (! isempty (tids) && toc (waiting) < 5)
        if (vexa (809, -1, P.EXITED, 0, 100000) > 0)
          [~, tid] = vexa (705, 1, 1);
          tids(tids == tid) = [];
        endif
      endwhile
      while (vexa (808, -1, P.EXITED) > 0)
      endwhile
      vexa (112, caller);
    case "suspect"
      state.suspect = union (state.suspect, varargin{1});
    case "suspects"
      out = state.suspect;
    case "forget"
      state = fresh (state);
    case "list"
    case "free"
      holders = vexa_worker_got ("free", varargin{1});
      if (! isempty (holders) && vexa_member () && strcmp (vexa_daemon_identity (), state.daemon))
        caller = vexa (112, state.context);  # whatever runs now: its context, error reports
        autoerr = vexa (201, 3, 0);          # and the buffer it fills are left as they were
        filling = vexa (604, 0);
        vexa (2000, holders, P.FREE, struct ("ids", {varargin{1}}));
        vexa (607, vexa (604, filling));
        vexa (201, 3, autoerr);
        vexa (112, caller);
      endif
  endswitch
endfunction

## A pool with no workers; what OLD's start not waited for left goes.
function s = fresh (old = [])
  if (isstruct (old) && ! isempty (old.pending))
    vexa_remove_folder (old.pending.errdir);
  endif
  vexa_worker_got ("reset");
  s = struct ("tids", zeros (0, 1), "left", zeros (0, 1), "told", zeros (0, 1), "suspect", zeros (1, 0), ...
              "context", [], "daemon", "", "owner", 0, "pending", []);
endfunction

## Which workers of start P (a pool's start not waited for, its ids those
## not seen joined yet) have joined and which have ended, as this host's
## daemon shows them; with WAIT, once none is starting. LATE: the start's
## time is over. Ctrl-C ends the wait, and the start stays as it was.
function [joined, ended, late] = joining (p, wait)
  DEADLINE = 120;                        # seconds, as a spawn waits
  PVM_NO_TASK = -31;
  do
    [s, ~, ids, ~, ~, flags] = vexa (405, vexa (406, vexa (400)));
    joined = false (size (p.tids));
    ended = false (size (p.tids));
    if (s >= 0)
      for k = 1:numel (p.tids)              # ismember: 0.13 ms a look, while workers start
        at = find (ids == p.tids(k), 1);
        if (isempty (at))
          ended(k) = vexa (402, p.tids(k)) == PVM_NO_TASK;
        else
          joined(k) = bitand (flags(at), 4) != 0;   # connected to its daemon
        endif
      endfor
    endif
    late = toc (p.since) > DEADLINE;
    if (! wait || all (joined | ended) || late)
      return;
    endif
    pause (0.002);
  until (false)
endfunction

## Not one worker of start P joined, and all have ended (or were ended,
## LATE: not there in time): the error says why.
function start_failed (p, late)
  removed = onCleanup (@() vexa_remove_folder (p.errdir));   # once its error is read
  if (late)
    error ("vexa:spawnFailed", "vexa_spawn: a worker on this virtual machine failed: it had not joined after %d s", ...
           round (toc (p.since)));
  endif
  vexa_spawn_failed (p.errdir, "", 0, "", 0, p.octave, p.boot);
endfunction

## Tasks on this host whose parent is this task.
function tids = children_here (here)
  [s, ~, ids, parents] = vexa (405, here);
  tids = [];
  if (s >= 0)
    tids = ids(parents == vexa (400));
  endif
endfunction
