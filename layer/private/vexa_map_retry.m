function [queue, tries, rec] = vexa_map_retry (ids, over, opts, queue, tries, rec)
  ## The one retry rule: the items a worker held when it died or went over its
  ## time have each had one more try. An item that has had 1 + opts.Retries
  ## fails (vexa:timeout when it was over its time, else vexa:workerDied) in
  ## the map's record REC, the message saying how many tries it had; the
  ## others are tried again one item per message, so that an item that kills
  ## its worker costs no other item a second try.
  ids = ids(! rec.done(ids));
  tries(ids) += 1;
  for k = ids(tries(ids) > opts.Retries)
    if (over)
      rec = vexa_map_record ("failed", rec, k, "vexa:timeout", ...
                             sprintf ("vexa_cellfun: item %d took more than %g s, %s", k, opts.Timeout, vexa_times (tries(k))));
    else
      rec = vexa_map_record ("failed", rec, k, "vexa:workerDied", ...
                             sprintf ("vexa_cellfun: item %d was lost with its worker %s (the worker ended while it ran)", ...
                                      k, vexa_times (tries(k))));
    endif
  endfor
  queue = [num2cell(ids(tries(ids) <= opts.Retries)), queue];
endfunction

%!test
%! rec = vexa_map_record ("new", 3);
%! opts = struct ("Retries", 1, "Timeout", 5);
%! [q, t, rec] = vexa_map_retry ([1 2], false, opts, {3}, zeros (3, 1), rec);
%! assert (q, {1, 2, 3});
%! [q, t, rec] = vexa_map_retry (2, true, opts, q(3), t, rec);
%! assert (q, {3});
%! assert (rec.err{2}.identifier, "vexa:timeout");
%! assert (rec.done', logical ([0 1 0]));
%! assert (rec.bad, 2);
%! assert (rec.err{2}.message, "vexa_cellfun: item 2 took more than 5 s, twice");
%!test
%! rec = vexa_map_record ("new", 2);
%! opts = struct ("Retries", 0, "Timeout", []);
%! [q, t, rec] = vexa_map_retry (1, false, opts, {2}, zeros (2, 1), rec);
%! assert (q, {2});                                 # no retry: lost once, failed
%! assert (rec.err{1}.message, "vexa_cellfun: item 1 was lost with its worker once (the worker ended while it ran)");
%! opts.Retries = 3;
%! t = [3; 0];
%! rec = vexa_map_record ("new", 2);
%! [q, t, rec] = vexa_map_retry (1, false, opts, {}, t, rec);
%! assert (rec.err{1}.message, "vexa_cellfun: item 1 was lost with its worker 4 times (the worker ended while it ran)");
