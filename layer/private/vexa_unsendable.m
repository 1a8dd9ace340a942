function cls = vexa_unsendable (values)
  ## For each row of the cell VALUES (an item's arguments or outputs), the
  ## class of its first value that cannot travel in a message (a classdef
  ## object: Octave cannot write one), or "" when all can.
  cls = repmat ({""}, rows (values), 1);
  objects = cellfun (@isobject, values);
  for k = find (any (objects, 2))'
    cls{k} = class (values{k, find (objects(k, :), 1)});
  endfor
endfunction

%!test
%! c = vexa_unsendable ({1, "a"; inputParser(), 2; {3}, struct("f", 1)});
%! assert (c, {""; "inputParser"; ""});
