function tf = vexa_in (a, b)
  ## ismember for numeric lists, without its argument checks (which cost
  ## most of a small call): for each element of A, whether it is in B.
  tf = false (size (a));
  for k = 1:numel (b)
    tf |= a == b(k);
  endfor
endfunction
