function report = vexa_last_map (op, varargin)
  ## The last map's record of its items, kept for vexa_map_report:
  ##   vexa_last_map ("set", index, worker, host, start, finish, tries, failed)
  ##       columns, one row per item; HOST the workers' host parts of
  ##       their task ids (pvm_tidtohost), named at the first "get"
  ##   report = vexa_last_map ("get")   the struct array (0-by-1 before any map)
  persistent last;
  if (isempty (last))
    last = struct ("Index", {}, "Worker", {}, "Host", {}, "Start", {}, "Finish", {}, "Tries", {}, "Failed", {});
    last = last(:);
  endif
  switch (op)
    case "set"
      [index, worker, host, start, finish, tries, failed] = varargin{:};
      last = struct ("Index", num2cell (index(:)), "Worker", num2cell (worker(:)), "Host", num2cell (host(:)), ...
                     "Start", num2cell (start(:)), "Finish", num2cell (finish(:)), "Tries", num2cell (tries(:)), ...
                     "Failed", num2cell (logical (failed(:))));
    case "get"
      if (! isempty (last) && isnumeric (last(1).Host))
        last = named (last);
      endif
  endswitch
  report = last;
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
%! vexa_last_map ("set", [1 2], [7 8], [0 0], [0 0.5], [1 2], [1 2], [false true]);
%! r = vexa_last_map ("get");
%! assert (size (r), [2 1]);
%! assert ([r.Index], [1 2]); assert ({r.Host}, {"", ""}); assert ([r.Failed], [false true]);
%! assert ([r.Tries], [1 2]); assert (class ([r.Failed]), "logical");
