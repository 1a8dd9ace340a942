function y = spmd_fail_rank(bad)
  % A rank of a block: rank BAD fails after a while, the others wait in a barrier.
  if vexa_rank() == bad
    pause(0.5);
    error('my:rank', 'rank %d failed on purpose', bad);
  end
  vexa_barrier();
  y = vexa_rank();
end
