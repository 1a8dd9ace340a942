function out = vexa_batch_runners (what, tid)
  ## The runners of jobs this Octave started (vexa_batch_start), which must
  ## outlive it, and the virtual machine they run in with them:
  ##   vexa_batch_runners ("add", TID)
  ##   tids = vexa_batch_runners ("live")   those still in the virtual machine
  ##   kept = vexa_batch_runners ("hand over")
  ## The last, at exit in place of the halt of a machine this Octave started:
  ## while runners live, each is told (BATCH_HALT) to halt it as it ends if
  ## nothing else is enrolled then, and the daemon's halt warning is
  ## withdrawn (2015). KEPT: whether any lived.
  persistent tids;
  if (isempty (tids))
    mlock ();
    tids = zeros (0, 1);
  endif
  out = [];
  switch (what)
    case "add"
      tids(end + 1, 1) = tid;
    case {"live", "hand over"}
      live = zeros (0, 1);
      if (! isempty (tids) && vexa_member ())
        [s, n, all_tids] = vexa (405, 0);
        if (s >= 0)
          live = tids(ismember (tids, all_tids(1:n)));
        endif
      endif
      tids = live;
      out = live;
      if (strcmp (what, "hand over"))
        out = ! isempty (live);
        if (out)
          vexa (2015);
          P = vexa_protocol ();
          ctx = vexa (112, 0);          # the base context, which the runner reads in
          for t = live'
            vexa (2000, t, P.BATCH_HALT, true);
          endfor
          vexa (112, ctx);
        endif
      endif
  endswitch
endfunction
