function y = vexa_spmd_spread (y, root, label, s)
  ## The Y of rank ROOT on every rank, along a binomial tree rooted there:
  ## about log2 (n) rounds. LABEL names the collective, S is the block's state.
  n = s.size;
  v = mod (s.rank - root, n);              # the rank relative to the root, from 0
  mask = 1;
  while (mask < n)
    if (bitand (v, mask))
      y = vexa_spmd_wire ("recv", absolute (v - mask, root, n), [], label, s);
      break;
    endif
    mask *= 2;
  endwhile
  mask /= 2;
  while (mask >= 1)
    if (v + mask < n)
      vexa_spmd_wire ("send", absolute (v + mask, root, n), y, label, s);
    endif
    mask /= 2;
  endwhile
endfunction

function r = absolute (v, root, n)
  r = mod (v + root - 1, n) + 1;
endfunction
