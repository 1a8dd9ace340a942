function rec = vexa_map_record (op, varargin)
  ## The one record of a map's items, which its result is built from
  ## (vexa_map_result): each item's outputs as its worker sent them, or its
  ## error (its worker's, or one of this side: lost, over its time, not
  ## sent), and so whether it is done; BAD, the first item that failed.
  ##   rec = vexa_map_record ("new", n)
  ##   rec = vexa_map_record ("outputs", rec, m, src)   result M (checked)
  ##                                  of worker SRC: its items' outputs or errors
  ##   rec = vexa_map_record ("failed", rec, k, id, message)   item K failed
  ##                                  on this side
  ## The results are kept as they came (chunks, from) and taken apart once,
  ## at the end: an item is in one result at most (a result is used only for
  ## items its worker holds, and each item is held by one worker at a time).
  switch (op)
    case "new"
      n = varargin{1};
      rec = struct ("chunks", {{}}, "from", zeros (1, 0), "err", {cell(n, 1)}, "done", false (n, 1), "bad", Inf);
    case "outputs"
      [rec, m, src] = varargin{:};
      ids = m.ids(:)';
      rec.chunks{end + 1} = m;
      rec.from(end + 1) = src;
      if (! isempty (m.err))             # none failed: an empty cell
        rec.err(ids) = m.err(:);
        failed = ids(! cellfun ("isempty", m.err(:)'));
        if (! isempty (failed)), rec.bad = min ([rec.bad, failed]); endif
      endif
      rec.done(ids) = true;
    case "failed"
      [rec, k, id, message] = varargin{:};
      rec.err{k} = struct ("message", message, "identifier", id);
      rec.done(k) = true;
      rec.bad = min (rec.bad, k);
  endswitch
endfunction

%!test
%! rec = vexa_map_record ("new", 4);
%! rec = vexa_map_record ("outputs", rec, struct ("ids", [3 4], "scalars", {{[30; 40]}}, "err", {{}}), 7);
%! assert (rec.done', logical ([0 0 1 1]));
%! assert (rec.bad, Inf);
%! rec = vexa_map_record ("failed", rec, 2, "vexa:timeout", "late");
%! rec = vexa_map_record ("outputs", rec, struct ("ids", 1, "out", {{[]}}, "err", {{struct("message", "m", "identifier", "a:b")}}), 8);
%! assert (all (rec.done));
%! assert (rec.bad, 1);
%! assert (rec.err{2}.identifier, "vexa:timeout");
%! assert (rec.from, [7 8]);
