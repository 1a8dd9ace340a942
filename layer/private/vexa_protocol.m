function t = vexa_protocol ()
  ## The pool's messages: one tag for each kind, the only place they are
  ## written. They travel in the pool's own PVM context, apart from the
  ## user's (a block's ranks talk in a context of the block's own).
  ##   TASK         caller -> worker  items of a map, futures or a block's rank
  ##   RESULT       worker -> caller  a map's outputs or errors
  ##   PING         caller -> worker  a word to a worker busy for long (skipped)
  ##   FUTURE       worker -> caller  a future's outputs or errors
  ##   SPMD         worker -> caller  a rank's output or error
  ##   ABORT        caller -> rank    the block is over (in the block's context)
  ##   RETURNED     caller -> rank    which ranks have returned (in the block's context)
  ##   COLLECTIVE   rank -> rank      a collective's message (in the block's context);
  ##                                  its array name says which collective and round
  ##   RANK         rank -> rank      a value of vexa_rank_send (in the block's context)
  ##   WAITING      rank -> caller    which rank a rank waiting for long waits for, and in
  ##                                  which collective (in the block's context)
  ##   FUN          caller -> worker  a function shipped ahead of its tasks
  ##   CONSTANT     caller -> worker  a constant, sent once per worker
  ##   FILES        caller -> worker  attached files (also what the boot waits for)
  ##   FREE         caller -> worker  constants, or functions, to drop
  ##   EXITED       daemon -> caller  a worker's exit notification
  ##   SPAWN_ERROR  worker -> caller  why a worker on another host failed to start
  ##   PARENT_GONE  daemon -> worker  the caller's exit notification
  ##   STOP         caller -> worker  leave the pool
  ##   BATCH_HALT   submitter -> runner  halt the machine as you end, if alone
  ## Each tag goes out once, as a struct of them: callers keep it in a local.
  persistent tags;
  if (isempty (tags))
    tags = struct ("TASK", 7102, "RESULT", 7103, "PING", 7104, "FUTURE", 7105, "SPMD", 7106, ...
                   "ABORT", 7107, "FUN", 7108, "CONSTANT", 7109, "FILES", 7110, "FREE", 7111, ...
                   "RETURNED", 7112, "COLLECTIVE", 7113, "RANK", 7114, "WAITING", 7115, ...
                   "EXITED", 7190, "SPAWN_ERROR", 7196, "PARENT_GONE", 7198, "STOP", 7199, ...
                   "BATCH_HALT", 7150);
  endif
  t = tags;
endfunction

%!test
%! t = vexa_protocol ();
%! v = cellfun (@(f) t.(f), fieldnames (t));
%! assert (numel (unique (v)), numel (v));          # no two kinds share a tag
%! assert (all (v >= 7100 & v < 7200));             # inside the layer's own range
