function y = spmd_ring(value)
  % A rank of a block: passes VALUE to the next rank in a ring and takes the
  % previous rank's, then takes one message from any rank (rank 1 gets one
  % from the last rank).
  n = vexa_size(); me = vexa_rank();
  vexa_rank_send(mod(me, n) + 1, {value, me});
  got = vexa_rank_recv(mod(me - 2, n) + 1);
  if me == n, vexa_rank_send(1, 'any'); end
  from = 0;
  if me == 1, [~, from] = vexa_rank_recv(-1); end
  y = {got, from};
end
