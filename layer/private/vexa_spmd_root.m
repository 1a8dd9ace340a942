function s = vexa_spmd_root (root, fname)
  ## The block's state, once ROOT is checked to be one of its ranks.
  s = vexa_spmd_state ("get");
  if (! (isnumeric (root) && isscalar (root) && isreal (root) && root == fix (root) && root >= 1 && root <= s.size))
    error ("vexa:badArgument", "%s: ROOT must be a rank, 1 to %d", fname, s.size);
  endif
endfunction
