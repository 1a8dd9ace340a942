function [queue, tries, err, done, bad] = vexa_map_retry (ids, over, timeout, queue, tries, err, done, bad)
  ## The one retry rule: the items a worker held when it died or went over its
  ## time have each had one more try. An item that has had two fails
  ## (vexa:timeout when it was over its time, else vexa:workerDied); the others
  ## are tried again one item per message, so that an item that kills its
  ## worker costs no other item a try twice.
  ids = ids(! done(ids));
  tries(ids) += 1;
  for k = ids(tries(ids) >= 2)
    if (over)
      err{k} = struct ("message", sprintf ("vexa_cellfun: item %d took more than %g s, twice", k, timeout), ...
                       "identifier", "vexa:timeout");
    else
      err{k} = struct ("message", sprintf ("vexa_cellfun: item %d was lost with its worker twice (the worker ended while it ran)", k), ...
                       "identifier", "vexa:workerDied");
    endif
    done(k) = true;
    bad = min (bad, k);
  endfor
  queue = [num2cell(ids(tries(ids) < 2)), queue];
endfunction
