function report = vexa_last_map (op, varargin)
  ## The last map's record of its items, kept for vexa_map_report:
  ##   vexa_last_map ("set", index, worker, start, finish, tries, failed)
  ##       columns, one row per item (WORKER 0: never sent); the report and
  ##       its hosts are made at the first "get"
  ##   report = vexa_last_map ("get")   the struct array (0-by-1 before any map)
  persistent last columns;
  if (isempty (last) && isempty (columns))
    last = struct ("Index", {}, "Worker", {}, "Host", {}, "Start", {}, "Finish", {}, "Tries", {}, "Failed", {});
    last = last(:);
  endif
  switch (op)
    case "set"                            # every map: kept as columns, made a struct array when asked
      columns = varargin;
      last = [];
    case "get"
      if (isempty (last) && ! isempty (columns))
        [index, worker, start, finish, tries, failed] = columns{:};
        [workers, ~, which] = unique (worker(:));   # asked once a worker, not once an item
        at = arrayfun (@(t) merge (t > 0, vexa (406, max (t, 1)), 0), workers);
        host = at(which);
        last = struct ("Index", num2cell (index(:)), "Worker", num2cell (worker(:)), "Host", num2cell (host(:)), ...
                       "Start", num2cell (start(:)), "Finish", num2cell (finish(:)), "Tries", num2cell (tries(:)), ...
                       "Failed", num2cell (logical (failed(:))));
        last = named (last);
      endif
  endswitch
  report = last;
  if (isempty (report))
    report = struct ("Index", {}, "Worker", {}, "Host", {}, "Start", {}, "Finish", {}, "Tries", {}, "Failed", {});
    report = report(:);
  endif
endfunction

## The hosts of REPORT named as the virtual machine lists them ("" where
## it does not, or runs no more).
function report = named (report)
  hosts = struct ("tid", {}, "name", {});
  try
    if (vexa_member ())
      hosts = vexa_hosts ();
    endif
  catch
  end_try_catch
  for k = 1:numel (report)
    at = find ([hosts.tid] == report(k).Host, 1);
    report(k).Host = "";
    if (! isempty (at))
      report(k).Host = hosts(at).name;
    endif
  endfor
endfunction

%!test
%! vexa_last_map ("set", [1 2], [0 0], [0 0.5], [1 2], [1 2], [false true]);
%! r = vexa_last_map ("get");
%! assert (size (r), [2 1]);
%! assert ([r.Index], [1 2]); assert ({r.Host}, {"", ""}); assert ([r.Failed], [false true]);
%! assert ([r.Tries], [1 2]); assert (class ([r.Failed]), "logical");
