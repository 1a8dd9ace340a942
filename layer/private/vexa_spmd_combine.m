function x = vexa_spmd_combine (x, join, label, s)
  ## Every rank's X combined with JOIN along a binomial tree, in rank order
  ## (JOIN need only be associative): the whole on rank 1, [] elsewhere.
  ## About log2 (n) rounds. LABEL names the collective, S is the block's state.
  v = s.rank - 1;
  mask = 1;
  while (mask < s.size)
    if (bitand (v, mask))
      vexa_spmd_wire ("send", v - mask + 1, x, label, s);
      x = [];
      return;
    elseif (v + mask < s.size)
      x = join (x, vexa_spmd_wire ("recv", v + mask + 1, [], label, s));
    endif
    mask *= 2;
  endwhile
endfunction
