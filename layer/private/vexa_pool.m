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
  ## put to it for minutes; vexa_pool_hosts asks through the remote shell).
  ##
  ## A worker's life, as the pool keeps it:
  ##
  ##     "start" (this host,             "add" (waited for: it
  ##      not waited for)                 has joined on return)
  ##          |                                 |
  ##          v          seen joined            v
  ##      STARTING ---------------------->  JOINED  <-----------+
  ##          |          ("settle")             |               | its work
  ##          | not joined in 120 s,            | taken ("get") | done
  ##          | or "close": ended by            v by a map, the |
  ##          | its pid (SIGKILL)             BUSY  futures or -+
  ##          |                                 |   a block
  ##          |       "close", "release" -->  LEAVING  <-- "abandon": busy past
  ##          |       (told STOP)               |          its time on another
  ##          v                                 v          host, which may be lost
  ##        GONE  <-- its exit report (from a daemon), or "drop" -- from any state
  ##
  ## and a host's:
  ##
  ##      LISTED  -- "suspect": a worker there was over its time -->  SUSPECT
  ##      SUSPECT -- a worker of it reported gone (it answers) ---->  LISTED
  ##      either  -- dropped from the virtual machine ------------->  (out)
  ##
  ## The pool lists STARTING, JOINED and BUSY workers ("list"); BUSY is the
  ## consumer's to know. No worker is started or used on a SUSPECT host,
  ## across calls. "list" is the truth about membership: a worker whose
  ## exit was reported is no longer listed, whoever took the report, and
  ## every worker that leaves the list goes into a record that each
  ## consumer reads on its own ("exited", WHO). Exit reports count only
  ## from a daemon: one from a task is a stray, dropped (contexts are plain
  ## numbers anyone can send in).
  ##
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
  ##   vexa_pool ("exited", who)    the workers that left the pool since the
  ##                                consumer WHO ("map", "futures", "spmd";
  ##                                a name of a field) last asked (ended,
  ##                                dropped or abandoned; of the last 256),
  ##                                its reports taken first
  ##   vexa_pool ("drop", tid)      a worker that ended or was killed
  ##   vexa_pool ("abandon", tid)   a worker left busy (its host may be lost): no
  ##                                more work, and nothing sent there for now
  ##   vexa_pool ("release")        the abandoned workers whose hosts are still
  ##                                listed told to leave
  ##   vexa_pool ("suspect", host)  a host that may be lost (a worker there over
  ##                                its time)
  ##   vexa_pool ("suspects")       those hosts, as listed at the last "get"
  ##   vexa_pool ("close")          those starting ended, every other worker
  ##                                told to leave, their exit reports taken
  ##                                (5 s at most)
  ##   vexa_pool ("forget")         the virtual machine is gone: nothing to tell
  ##   vexa_pool ("list")           the ids kept
  ##   vexa_pool ("starting")       those of them not seen joined yet
  ##   vexa_pool ("free", ids)      the workers that got these constants told to
  ##                                drop them (their last copy here went)
  ## The pool's waits end at once with vexa:noDaemon when the daemon is gone.
  persistent state;
  if (isempty (state))
    mlock ();                             # once: the pool outlives `clear all`
    state = vexa_pool_fresh ();
  endif
  out = state.tids;
  narch = 1;
  starting = zeros (0, 1);
  switch (op)
    case "enter"
      identity = vexa_daemon_identity ();
      if (! strcmp (identity, state.daemon) || state.owner != vexa (400))
        state = vexa_pool_fresh (state);  # another daemon: its task ids name other tasks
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
      eager = numel (varargin) > 2 && varargin{3};
      [state, out, narch, starting, status, failed] = vexa_pool_get (state, varargin{1}, varargin{2}, eager);
      vexa_lost_daemon (status, "vexa_cellfun");
      vexa_pool_start_failed (failed);
    case {"add", "start"}
      [state, out] = vexa_pool_grow (state, varargin{:}, strcmp (op, "add"));
    case "settle"
      [state, out, status, failed] = vexa_pool_settle (state, varargin{1});
      vexa_lost_daemon (status, "vexa_cellfun");
      vexa_pool_start_failed (failed);
    case "exited"
      ## Part of every turn of a map's loop: one look for a report, and the
      ## record read only when it grew since WHO last looked.
      buf = vexa (808, -1, state.exited);
      if (buf != 0)
        [state, status] = vexa_pool_reports (state, buf);
        vexa_lost_daemon (status, "vexa_cellfun");
      endif
      who = "anyone";
      if (! isempty (varargin)), who = varargin{1}; endif
      out = zeros (0, 1);
      if (! isfield (state.seen, who) || state.seen.(who) != state.count)
        [state, out] = vexa_pool_left (state, who);
      endif
    case "drop"
      state = vexa_pool_left (state, [], varargin{1});
    case "abandon"
      state = vexa_pool_left (state, [], varargin{1});
      state.left(end + 1, 1) = varargin{1};
    case "release"
      [state, status] = vexa_pool_release (state);
      vexa_lost_daemon (status, "vexa_cellfun");
    case "close"
      if (isempty (state.context) || ! strcmp (vexa_daemon_identity (), state.daemon))
        state = vexa_pool_fresh (state);
        return;
      endif
      [state, status] = vexa_pool_stop (state);
      vexa_lost_daemon (status, "vexa_pool_close");
    case "starting"
      out = zeros (0, 1);
      if (! isempty (state.pending)), out = state.pending.tids(:); endif
    case "suspect"
      state.suspect = union (state.suspect, varargin{1});
    case "suspects"
      out = state.suspect;
    case "forget"
      state = vexa_pool_fresh (state);
    case "list"
    case "free"
      holders = vexa_worker_got ("free", varargin{1});
      if (! isempty (holders) && vexa_member () && strcmp (vexa_daemon_identity (), state.daemon))
        caller = vexa (112, state.context);  # whatever runs now: its context, error reports
        autoerr = vexa (201, 3, 0);          # and the buffer it fills are left as they were
        filling = vexa (604, 0);
        vexa (2000, holders, vexa_protocol ().FREE, struct ("ids", {varargin{1}}));
        vexa (607, vexa (604, filling));
        vexa (201, 3, autoerr);
        vexa (112, caller);
      endif
  endswitch
endfunction
