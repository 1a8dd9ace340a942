function out = vexa_no_output (op, col, uniform)
  ## What stands for an output a function called for effect did not give
  ## (an item of a map called with no output), and a map's outputs made as
  ## cellfun makes them then: nothing at all when no item gave one, else
  ## each missing one a zero (uniform; of the class of the others) or [].
  ##   none = vexa_no_output ()
  ##   tf = vexa_no_output ("is", v)
  ##   col = vexa_no_output ("fill", col, uniform)   COL {} when none gave one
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
      endif
      col(missing) = {fill};
      out = col;
  endswitch
endfunction

%!test
%! none = vexa_no_output ();
%! assert (vexa_no_output ("is", none) && ! vexa_no_output ("is", struct ()) && ! vexa_no_output ("is", []));
%! assert (vexa_no_output ("fill", {none; none}, true), {});
%! assert (vexa_no_output ("fill", {none, int8(2)}, true), {int8(0), int8(2)});
%! assert (vexa_no_output ("fill", {2; none}, false), {2; []});
%! assert (vexa_no_output ("fill", {"a"; []}, false), {"a"; []});   # an empty output is an output
