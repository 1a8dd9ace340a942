function [queue, tries, rec] = vexa_map_retry (ids, over, timeout, queue, tries, rec)
  ## The one retry rule: the items a worker held when it died or went over its
  ## time have each had one more try. An item that has had two fails
  ## (vexa:timeout when it was over its time, else vexa:workerDied) in the
  ## map's record REC; the others are tried again one item per message, so
  ## that an item that kills its worker costs no other item a try twice.
  ids = ids(! rec.done(ids));
  tries(ids) += 1;
  for k = ids(tries(ids) >= 2)
    if (over)
      rec = vexa_map_record ("failed", rec, k, "vexa:timeout", ...
                             sprintf ("vexa_cellfun: item %d took more than %g s, twice", k, timeout));
    else
      rec = vexa_map_record ("failed", rec, k, "vexa:workerDied", ...
                             sprintf ("vexa_cellfun: item %d was lost with its worker twice (the worker ended while it ran)", k));
    endif
  endfor
  queue = [num2cell(ids(tries(ids) < 2)), queue];
endfunction

%!test
%! rec = vexa_map_record ("new", 3);
%! [q, t, rec] = vexa_map_retry ([1 2], false, [], {3}, zeros (3, 1), rec);
%! assert (q, {1, 2, 3});
%! [q, t, rec] = vexa_map_retry (2, true, 5, q(3), t, rec);
%! assert (q, {3});
%! assert (rec.err{2}.identifier, "vexa:timeout");
%! assert (rec.done', logical ([0 1 0]));
%! assert (rec.bad, 2);
