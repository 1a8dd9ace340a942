function vexa_worker_seed (state)
  ## Item i of a call with a seed s draws from streams made from (s, i) alone:
  ## the same numbers whichever worker runs it, in whatever chunk, at any try.
  rand ("state", state);
  randn ("state", state);
  rande ("state", state);
  randg ("state", state);
  randp ("state", state);
endfunction
