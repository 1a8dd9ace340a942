function out = vexa_map_former (op, tids)
  ## The pool workers that maps of this Octave replaced or stopped (the last
  ## KEEP of them), so that a late result of one is known for what it is.
  ##   vexa_map_former ("add", tids)
  ##   tf = vexa_map_former ("has", tid)
  KEEP = 1024;
  persistent former = zeros (0, 1);
  out = [];
  switch (op)
    case "add"
      former = [former; tids(:)](max (1, end - KEEP + 1):end);
    case "has"
      out = any (former == tids);
  endswitch
endfunction

%!test
%! vexa_map_former ("add", [11; 12]);
%! assert (vexa_map_former ("has", 12));
%! assert (! vexa_map_former ("has", 13));
%! vexa_map_former ("add", zeros (0, 1));
%! assert (vexa_map_former ("has", 11));
