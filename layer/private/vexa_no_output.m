function [out, shape] = vexa_no_output (op, col, uniform, shape)
  ## What stands for an output a function called for effect did not give
  ## (an item of a map called with no output), and a map's outputs COL (of
  ## items of SIZE shape) made then as cellfun makes them: nothing when no
  ## item gave one; as cells, [] where one gave none; uniform, a zero of the
  ## first output's class there, in the items' shape when the first item
  ## gave one, else as a row up to the last item that gave one.
  ##   none = vexa_no_output ()
  ##   tf = vexa_no_output ("is", v)
  ##   [col, shape] = vexa_no_output ("fill", col, uniform, shape)   COL {} when none gave one
  if (nargin == 0)
    out = struct ("VexaNoOutput", {});
    return;
  endif
  switch (op)
    case "is"
      out = isstruct (col) && isempty (col) && isfield (col, "VexaNoOutput");
    case "fill"
      missing = cellfun (@(v) vexa_no_output ("is", v), col);
      if (all (missing(:)))
        out = {};
        return;
      endif
      fill = [];
      if (uniform)
        given = col{find (! missing, 1)};
        fill = 0;
        if (isnumeric (given) || islogical (given) || ischar (given))
          fill = cast (0, class (given));
        endif
        if (missing(1))
          last = find (! missing, 1, "last");
          col = col(1:last);
          missing = missing(1:last);
          shape = [1 last];
        endif
      endif
      col(missing) = {fill};
      out = col;
  endswitch
endfunction

%!test
%! none = vexa_no_output ();
%! assert (vexa_no_output ("is", none) && ! vexa_no_output ("is", struct ()) && ! vexa_no_output ("is", []));
%! assert (vexa_no_output ("fill", {none; none}, true, [1 2]), {});
%! assert (vexa_no_output ("fill", {2; none}, false, [2 1]), {2; []});
%! assert (vexa_no_output ("fill", {"a"; []}, false, [2 1]), {"a"; []});   # an empty output is an output
%!test
%! ## As cellfun's uniform output: the items' shape when the first gave one, else a row to the last that did.
%! none = vexa_no_output ();
%! [c, s] = vexa_no_output ("fill", {int8(3); none; none; none}, true, [2 2]);
%! assert (c, {int8(3); int8(0); int8(0); int8(0)}); assert (s, [2 2]);
%! [c, s] = vexa_no_output ("fill", {none; int8(2); int8(3); none}, true, [1 4]);
%! assert (c, {int8(0); int8(2); int8(3)}); assert (s, [1 3]);
%! [c, s] = vexa_no_output ("fill", {none; none; none; 2}, true, [2 2]);
%! assert (c, {0; 0; 0; 2}); assert (s, [1 4]);
