## -*- texinfo -*-
## @deftypefn  {} {} vexa_timeline (@var{report})
## @deftypefnx {} {} vexa_timeline (@var{report}, @var{file})
## @deftypefnx {} {@var{h} =} vexa_timeline (@dots{})
## Draw a map's record (@code{vexa_map_report}) as a timeline: one row per
## worker against the seconds from the call's start, each item a bar from
## its start to its end. Items tried more than once (their worker died or
## they went over their @qcode{"Timeout"}) are drawn in orange and marked
## with a circle at their start, failed items in red with a cross at their
## end. With @var{file}, the figure is written there as a PNG (no display
## needed: it is drawn off screen with gnuplot) and closed; without it, it
## is shown and its handle @var{h} returned.
##
## @example
## @group
## vexa_start ();
## r = vexa_cellfun (@@(x) pause (x / 50), num2cell (1:40), "Workers", 4);
## vexa_timeline (vexa_map_report (), "map.png");
## @end group
## @end example
## @seealso{vexa_map_report, vexa_cellfun, vexa_pool_status}
## @end deftypefn

function h = vexa_timeline (report, file)
  need = {"Index", "Worker", "Host", "Start", "Finish", "Tries", "Failed"};
  if (nargin < 1 || ! isstruct (report) || ! all (isfield (report, need)))
    error ("vexa:badArgument", "vexa_timeline: REPORT must be what vexa_map_report () returns (fields %s)", ...
           strjoin (need, ", "));
  endif
  if (nargin > 1 && ! (ischar (file) && rows (file) == 1 && ! isempty (file)))
    error ("vexa:badArgument", "vexa_timeline: FILE must be the name of the PNG to write");
  endif
  offscreen = nargin > 1;
  if (offscreen)
    warning ("off", "Octave:gnuplot-graphics", "local");
    graphics_toolkit ("gnuplot");
    h = figure ("visible", "off");
  else
    h = figure ();
  endif
  ax = axes ("parent", h);
  hold (ax, "on");
  workers = unique ([report.Worker]);
  gap = 0.004 * max ([report.Finish, eps]);   # items one after the other stay apart
  for k = 1:numel (report)
    r = report(k);
    row = find (workers == r.Worker);
    color = [0.2 0.45 0.75];
    if (r.Failed)
      color = [0.85 0.1 0.1];
    elseif (r.Tries > 1)
      color = [0.95 0.55 0.1];
    endif
    plot (ax, [r.Start max(r.Start, r.Finish - gap)], [row row], "-", "color", color, "linewidth", 6);
    if (r.Tries > 1)
      plot (ax, r.Start, row, "o", "color", [0 0 0]);
    endif
    if (r.Failed)
      plot (ax, r.Finish, row, "x", "color", [0 0 0], "markersize", 10);
    endif
  endfor
  labels = arrayfun (@(w) sprintf ("t%x", w), workers, "UniformOutput", false);
  for j = 1:numel (workers)
    at = find ([report.Worker] == workers(j), 1);
    if (! isempty (report(at).Host))
      labels{j} = sprintf ("%s (%s)", labels{j}, report(at).Host);
    endif
  endfor
  set (ax, "ytick", 1:numel (workers), "yticklabel", labels, "ylim", [0.5 numel(workers) + 0.5]);
  xlabel (ax, "seconds from the call's start");
  title (ax, sprintf ("%d items on %d workers", numel (report), numel (workers)));
  hold (ax, "off");
  if (offscreen)
    print (h, file, "-dpng");
    close (h);
  endif
  if (nargout == 0)
    clear h;
  endif
endfunction

%!test
%! r = struct ("Index", {1, 2, 3}, "Worker", {262145, 262145, 262146}, "Host", {"a", "a", "b"}, ...
%!             "Start", {0, 1, 0}, "Finish", {1, 2, 2.5}, "Tries", {1, 2, 2}, "Failed", {false, false, true});
%! file = [tempname() ".png"];
%! unwind_protect
%!   vexa_timeline (r, file);
%!   fid = fopen (file, "r"); magic = fread (fid, 8, "uint8=>uint8")'; fclose (fid);
%!   assert (magic, uint8 ([137 80 78 71 13 10 26 10]));     # a PNG, drawn with no display
%! unwind_protect_cleanup
%!   unlink (file);
%! end_unwind_protect
%!error <REPORT must be what vexa_map_report> vexa_timeline (struct ("Index", 1))
%!error <FILE must be the name of the PNG> vexa_timeline (struct ("Index", {}, "Worker", {}, "Host", {}, "Start", {}, "Finish", {}, "Tries", {}, "Failed", {}), 3)
