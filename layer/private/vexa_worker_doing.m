function out = vexa_worker_doing (op, tids, what)
  ## What the map or the block running now has each of its workers do, for
  ## vexa_pool_status (futures keep their own in their table):
  ##   vexa_worker_doing ("set", tids, what)   WHAT a text each ("item 17"), from now
  ##   vexa_worker_doing ("clear", tids)       done ([] for all)
  ##   d = vexa_worker_doing ("get")           .tid, .what, .since (tic of the start)
  persistent doing;
  if (isempty (doing))
    doing = struct ("tid", zeros (0, 1), "what", {{}}, "since", zeros (0, 1, "uint64"));
  endif
  switch (op)
    case "set"
      keep = ! vexa_in (doing.tid, tids);
      doing = struct ("tid", [doing.tid(keep); tids(:)], "what", {[doing.what(keep); what(:)]}, ...
                      "since", [doing.since(keep); repmat(tic (), numel (tids), 1)]);
    case "clear"
      keep = false (size (doing.tid));
      if (! isempty (tids))
        keep = ! vexa_in (doing.tid, tids);
      endif
      doing = struct ("tid", doing.tid(keep), "what", {doing.what(keep)}, "since", doing.since(keep));
    case "get"
      out = doing;
  endswitch
endfunction
