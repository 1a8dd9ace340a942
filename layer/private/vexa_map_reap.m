function s = vexa_map_reap (s)
  ## Map S's workers that ended (or whose host went) and items over their
  ## time: their items through the retry rule, the workers dropped and, for
  ## what is left, new ones started (none on a host that may be lost).
  P = vexa_protocol ();
  PING_AFTER = 30;                      # seconds of silence before a busy worker is pinged
  busy = ! cellfun ("isempty", s.held);
  at = toc (s.started);
  ## A worker busy for long is sent a word (which it skips): should its
  ## host's daemon be dead, only something sent there has the daemons
  ## notice, and then the worker's exit is reported.
  for w = find (busy & at - s.since(:, 2) > PING_AFTER)'
    vexa (2000, s.workers(w), P.PING, []);
    s.since(w, 2) = at;
  endfor
  gone = vexa_pool ("exited", "map");
  late = [];
  if (s.timed)
    late = find (busy & at - s.since(:, 1) > s.opts.Timeout)';
  endif
  stopped = [];
  if (! (isempty (gone) && isempty (late)))   # unique and ismember cost 0.2 ms a turn
    stopped = unique ([find(vexa_in (s.workers, gone))' late]);
  endif
  for w = stopped
    tid = s.workers(w);
    what = "ended";
    over = any (late == w);
    if (over)
      ## A worker here is killed. One on another host is left alone, and
      ## its host takes no new worker: should that host's daemon be dead,
      ## anything sent there (a kill too) sits in this daemon's queue and
      ## slows all its traffic until the daemons give the host up.
      host = vexa (406, tid);
      if (host == s.here)
        vexa_worker_leftovers ("kill", tid);
        what = "was over its time and is killed";
      else
        s.suspect = union (s.suspect, host);
        vexa_pool ("suspect", host);      # and in the calls after this one
        vexa_pool ("abandon", tid);
        what = "was over its time and is left (its host may be lost)";
      endif
    endif
    [s.queue, s.tries, s.rec] = vexa_map_retry (s.held{w}, over, s.opts, s.queue, s.tries, s.rec);
    if (s.opts.Verbose)
      printf ("vexa_cellfun: worker t%x %s; its %d unfinished items go to other workers\n", ...
              tid, what, numel (s.held{w}));
    endif
    vexa_pool ("drop", tid);
    if (s.joining(w))                   # it ended before it joined
      vexa_pool ("settle", false);        # the last of a start none of which joined: why, raised
      s.nworkers -= 1;                    # else the call goes on without it
    endif
    s.former(end + 1, 1) = tid;
    vexa_map_former ("add", tid);
    s.held{w} = [];
    s.workers(w) = 0;
  endfor
  if (any (s.workers == 0) || (isempty (s.workers) && ! all (s.rec.done | s.waiting)))
    s = replace (s);
  endif
endfunction

## Workers for what is left (items whose results wait to be read are not).
function s = replace (s)
  keep = s.workers != 0;
  s.workers = s.workers(keep); s.held = s.held(keep); s.since = s.since(keep, :);
  s.ready = s.ready(keep); s.joining = s.joining(keep);
  if (all (s.rec.done | s.waiting))
    return;
  endif
  added = vexa_map_replace (s.nworkers - numel (s.workers), s.opts.Hosts, s.suspect);
  k = numel (added);
  s.workers = [s.workers; added];
  s.held = [s.held; cell(k, 1)];
  s.since = [s.since; zeros(k, 2)];
  s.ready = [s.ready; false(k, 1)];
  s.joining = [s.joining; false(k, 1)];
  if (isempty (s.workers))
    error ("vexa:noWorkers", ["vexa_cellfun: every worker is gone and none could be started " ...
                              "on a host that still answers; see vexa_hosts ()"]);
  endif
endfunction
