function key = vexa_random_key ()
  ## A whole number from 1 to 2^31 - 1 that tells one call's messages (or
  ## one constant) from another's: randi's own draw, without its argument
  ## checks, which cost some 0.1 ms.
  key = 1 + floor ((2^31 - 1) * rand ());
endfunction
