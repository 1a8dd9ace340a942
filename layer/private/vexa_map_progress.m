function s = vexa_map_progress (s, closing)
  ## Map S's progress line, every two seconds or so: items done (each item
  ## counted once, however many came in one message), their rate, the time
  ## left once a result has given a rate, the workers. CLOSING: the line
  ## that ends the call, with the items that failed when some did.
  done = sum (s.rec.done);
  took = toc (s.started);
  if (closing)
    failed = sum (! cellfun ("isempty", s.rec.err));
    printf ("vexa_cellfun: %s\n", closing_line (s.n, failed, took, numel (s.workers)));
  elseif (took - s.shown >= 2)
    s.shown = took;
    printf ("vexa_cellfun: %s\n", progress_line (done, s.n, took, numel (s.workers)));
  endif
endfunction

function t = progress_line (done, n, took, nworkers)
  rate = done / took;
  left = "";
  if (done > 0)
    left = sprintf (", about %.0f s left", (n - done) / rate);
  endif
  t = sprintf ("%d of %d items, %.1f items/s%s, %d workers", done, n, rate, left, nworkers);
endfunction

function t = closing_line (n, failed, took, nworkers)
  some = "";
  if (failed > 0)
    some = sprintf (", %d failed,", failed);
  endif
  t = sprintf ("%d items%s in %.1f s on %d workers", n, some, took, nworkers);
endfunction

%!function s = at (done, failed, took)
%!  s = struct ("rec", struct ("done", done, "err", {failed}), "n", numel (done), "workers", (1:4)', ...
%!              "started", tic () - uint64 (took * 1e6), "shown", 0);
%!endfunction
%!test
%! assert (evalc ("vexa_map_progress (at (false (48, 1), cell (48, 1), 2.1), false);"), ...
%!         "vexa_cellfun: 0 of 48 items, 0.0 items/s, 4 workers\n");
%! assert (evalc ("vexa_map_progress (at ([true(12, 1); false(36, 1)], cell (48, 1), 2), false);"), ...
%!         "vexa_cellfun: 12 of 48 items, 6.0 items/s, about 6 s left, 4 workers\n");
%! s = at (false (48, 1), cell (48, 1), 1);
%! assert (evalc ("s = vexa_map_progress (s, false);"), "");     # not two seconds yet
%!test
%! failed = cell (48, 1);
%! failed([3 9]) = {struct("message", "m", "identifier", "a:b")};
%! assert (evalc ("vexa_map_progress (at (true (48, 1), failed, 1.04), true);"), ...
%!         "vexa_cellfun: 48 items, 2 failed, in 1.0 s on 4 workers\n");
%! assert (evalc ("vexa_map_progress (at (true (48, 1), cell (48, 1), 1.04), true);"), ...
%!         "vexa_cellfun: 48 items in 1.0 s on 4 workers\n");
