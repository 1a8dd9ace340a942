function report = vexa_last_map (op, varargin)
  ## The last map's record of its items, kept for vexa_map_report:
  ##   vexa_last_map ("set", index, worker, host, start, finish, tries, failed)
  ##       columns, one row per item; HOST a cell of host names
  ##   report = vexa_last_map ("get")   the struct array (0-by-1 before any map)
  persistent last;
  if (isempty (last))
    last = struct ("Index", {}, "Worker", {}, "Host", {}, "Start", {}, "Finish", {}, "Tries", {}, "Failed", {});
    last = last(:);
  endif
  switch (op)
    case "set"
      [index, worker, host, start, finish, tries, failed] = varargin{:};
      n = numel (index);
      last = struct ("Index", num2cell (index(:)), "Worker", num2cell (worker(:)), "Host", reshape (host, n, 1), ...
                     "Start", num2cell (start(:)), "Finish", num2cell (finish(:)), "Tries", num2cell (tries(:)), ...
                     "Failed", num2cell (logical (failed(:))));
    case "get"
  endswitch
  report = last;
endfunction

%!test
%! vexa_last_map ("set", [1 2], [7 8], {"a", "b"}, [0 0.5], [1 2], [1 2], [false true]);
%! r = vexa_last_map ("get");
%! assert (size (r), [2 1]);
%! assert ([r.Index], [1 2]); assert ({r.Host}, {"a", "b"}); assert ([r.Failed], [false true]);
%! assert ([r.Tries], [1 2]); assert (class ([r.Failed]), "logical");
