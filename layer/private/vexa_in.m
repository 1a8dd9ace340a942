function tf = vexa_in (a, b)
  ## ismember for numeric lists, without its argument checks (which cost
  ## most of a small call): for each element of A, whether it is in B.
  if (isempty (b))
    tf = false (size (a));
    return;
  endif
  s = sort (b(:));
  at = lookup (s, a);
  tf = at > 0;
  hit = s(at(tf));
  tf(tf) = hit(:) == reshape (a(tf), [], 1);
endfunction
