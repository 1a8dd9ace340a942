function p = vexa_progress (op, p, varargin)
  ## The progress of a map, a wait on futures or a block ('Verbose', true),
  ## counted per unit (an item, a future, a rank) as each ends. On a terminal
  ## one line rewritten in place (a bar, the count, the rate, the time left);
  ## else a plain line every two seconds. No time left is guessed before the
  ## first unit ends. The closing line counts the failed units.
  ##   p = vexa_progress ("start", who, total, units)   WHO names the call
  ##   p = vexa_progress ("update", p, done, failed, workers)
  ##   vexa_progress ("finish", p, done, failed, workers)
  ## The text of a line alone (nothing printed), for the tests here:
  ##   line = vexa_progress ("line", p, done, failed, workers, seconds)
  switch (op)
    case "start"
      [total, units] = varargin{:};
      p = struct ("who", p, "total", total, "units", units, "clock", tic (), "shown", -Inf, ...
                  "terminal", system ("test -t 1") == 0, "width", 0);
    case "update"
      [done, failed, workers] = varargin{:};
      t = toc (p.clock);
      if (t - p.shown < merge (p.terminal, 0.2, 2))
        return;
      endif
      p.shown = t;
      p = show (p, vexa_progress ("line", p, done, failed, workers, t), false);
    case "finish"
      [done, failed, workers] = varargin{:};
      t = toc (p.clock);
      if (failed > 0)
        text = sprintf ("%s: %d %s, %d failed, in %.1f s on %d workers", p.who, done, p.units, failed, t, workers);
      else
        text = sprintf ("%s: %d %s in %.1f s on %d workers", p.who, done, p.units, t, workers);
      endif
      show (p, text, true);
    case "line"
      [done, failed, workers, t] = varargin{:};
      count = sprintf ("%d of %d %s", done, p.total, p.units);
      if (failed > 0)
        count = sprintf ("%s (%d failed)", count, failed);
      endif
      if (done > 0 && t > 0)
        rate = done / t;
        pace = sprintf (", %.3g %s/s, about %s left", rate, p.units, left ((p.total - done) / rate));
      else
        pace = "";                        # nothing to tell the time left by yet
      endif
      if (p.terminal)
        filled = round (20 * done / max (p.total, 1));
        p = sprintf ("%s [%s%s] %s%s", p.who, repmat ("#", 1, filled), repmat ("-", 1, 20 - filled), count, pace);
      else
        p = sprintf ("%s: %s%s, %d workers", p.who, count, pace, workers);
      endif
  endswitch
endfunction

## TEXT shown: in place of the last line on a terminal (and kept there at
## the END), else on a line of its own.
function p = show (p, text, ended)
  if (p.terminal)
    fputs (stdout, ["\r" text repmat(" ", 1, max (0, p.width - numel (text)))]);
    p.width = numel (text);
    if (ended)
      fputs (stdout, "\n");
    endif
  else
    fputs (stdout, [text "\n"]);
  endif
  fflush (stdout);
endfunction

function s = left (seconds)
  if (seconds < 120)
    s = sprintf ("%.0f s", seconds);
  elseif (seconds < 7200)
    s = sprintf ("%.0f min", seconds / 60);
  else
    s = sprintf ("%.1f h", seconds / 3600);
  endif
endfunction

%!test
%! p = vexa_progress ("start", "vexa_cellfun", 48, "items");
%! p.terminal = false;
%! assert (vexa_progress ("line", p, 0, 0, 4, 3), "vexa_cellfun: 0 of 48 items, 4 workers");
%! assert (vexa_progress ("line", p, 12, 0, 4, 3), "vexa_cellfun: 12 of 48 items, 4 items/s, about 9 s left, 4 workers");
%! assert (vexa_progress ("line", p, 24, 2, 4, 2), "vexa_cellfun: 24 of 48 items (2 failed), 12 items/s, about 2 s left, 4 workers");
%! assert (vexa_progress ("line", p, 1, 0, 4, 300), "vexa_cellfun: 1 of 48 items, 0.00333 items/s, about 3.9 h left, 4 workers");
%!test
%! p = vexa_progress ("start", "vexa_wait", 8, "futures");
%! p.terminal = true;
%! assert (vexa_progress ("line", p, 4, 0, 4, 6), "vexa_wait [##########----------] 4 of 8 futures, 0.667 futures/s, about 6 s left");
%! assert (vexa_progress ("line", p, 0, 0, 4, 6), "vexa_wait [--------------------] 0 of 8 futures");
%!test
%! p = vexa_progress ("start", "vexa_cellfun", 48, "items");
%! p.terminal = false;
%! out = evalc ('vexa_progress ("finish", p, 48, 2, 4);');
%! assert (regexp (out, '^vexa_cellfun: 48 items, 2 failed, in [0-9.]+ s on 4 workers\n$', "once"), 1);
%! out = evalc ('vexa_progress ("finish", p, 48, 0, 4);');
%! assert (regexp (out, '^vexa_cellfun: 48 items in [0-9.]+ s on 4 workers\n$', "once"), 1);
