function out = vexa_worker_doing (op, tid, first, last)
  ## What the map running now has each of its workers do, for
  ## vexa_pool_status (futures keep their own in their table); kept as
  ## plain columns, since a map sets it at every send:
  ##   vexa_worker_doing ("set", tid, first, last)   items FIRST to LAST, from now
  ##   vexa_worker_doing ("clear", tid)              done ([] for all)
  ##   d = vexa_worker_doing ("get")    .tid, .what (texts), .since (tic of the start)
  persistent tids firsts lasts since;
  if (isempty (since))
    [tids, firsts, lasts] = deal (zeros (0, 1));
    since = zeros (0, 1, "uint64");
  endif
  switch (op)
    case "set"
      k = find (tids == tid, 1);
      if (isempty (k))
        k = numel (tids) + 1;
      endif
      tids(k, 1) = tid; firsts(k, 1) = first; lasts(k, 1) = last; since(k, 1) = tic ();
    case "clear"
      keep = false (size (tids));
      if (! isempty (tid))
        keep = tids != tid;
      endif
      tids = tids(keep); firsts = firsts(keep); lasts = lasts(keep); since = since(keep);
    case "get"
      what = arrayfun (@(a, b) merge (a == b, sprintf ("item %d", a), sprintf ("items %d to %d", a, b)), ...
                       firsts, lasts, "UniformOutput", false);
      out = struct ("tid", tids, "what", {what}, "since", since);
  endswitch
endfunction

%!test
%! vexa_worker_doing ("clear", []);
%! vexa_worker_doing ("set", 7, 3, 3);
%! vexa_worker_doing ("set", 8, 4, 9);
%! vexa_worker_doing ("set", 7, 10, 12);
%! d = vexa_worker_doing ("get");
%! assert (d.tid, [7; 8]);
%! assert (d.what, {"items 10 to 12"; "items 4 to 9"});
%! vexa_worker_doing ("clear", 7);
%! d = vexa_worker_doing ("get");
%! assert (d.tid, 8);
%! assert (d.what, {"items 4 to 9"});
%! vexa_worker_doing ("clear", []);
