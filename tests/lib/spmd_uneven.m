function y = spmd_uneven(how)
  % A rank of a block whose ranks do not call the same collectives (rank 1
  % is the one that finds out):
  %   'early'  rank 3 returns at once, the others wait in a barrier
  %   'skip'   rank 2 skips the barrier the others call before an allreduce
  %   'kind'   rank 3 gathers where the others reduce
  %   'root'   rank 3 takes a broadcast from rank 2, the others from rank 1
  %   'cross'  rank 2 gathers where the others broadcast: nobody waits, and
  %            rank 1 returns with rank 2's message never taken
  %   'from'   rank 1 waits for a value of rank 2, which returns
  %   'any'    rank 1 waits for a value of any rank; all return
  %   'cycle'  rank 2 broadcasts where the others reduce: ranks 1 and 2 wait
  %            for each other
  me = vexa_rank();
  y = me;
  switch how
    case 'early'
      if me ~= 3, vexa_barrier(); end
    case 'skip'
      if me ~= 2, vexa_barrier(); end
      y = vexa_allreduce(me, @plus);
    case 'kind'
      if me == 3, y = vexa_gather(me); else, y = vexa_reduce(me, @plus); end
    case 'root'
      y = vexa_bcast(me, 1 + (me == 3));
    case 'cross'
      if me == 1, pause(0.5); end
      if me == 2, y = vexa_gather(me); else, y = vexa_bcast(me); end
    case 'from'
      if me == 1, y = vexa_rank_recv(2); end
    case 'any'
      if me == 1, y = vexa_rank_recv(-1); end
    case 'cycle'
      if me == 2, y = vexa_bcast(me); else, y = vexa_reduce(me, @plus); end
  end
end
