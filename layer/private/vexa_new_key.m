function key = vexa_new_key ()
  ## A whole number from 1 to 2^31 - 1 that tells one call's messages (or
  ## one constant, or one multicast) from another's: a count of this
  ## Octave's, started where the clock puts it and kept through `clear all`.
  ## A draw from rand would move the caller's own random numbers.
  persistent last;
  if (isempty (last))
    mlock ();
    last = mod (floor (time () * 1e3), 2^31 - 2);
  endif
  last = mod (last, 2^31 - 2) + 1;
  key = last;
endfunction
