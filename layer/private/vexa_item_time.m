function per = vexa_item_time (m, per)
  ## The time an item of result M took: PER, the round trip over its items,
  ## or less when the worker said how long they took it (m.took): the trip
  ## and the caller's own waiting left out, so that messages are sized by
  ## the work.
  if (isfield (m, "took") && isnumeric (m.took) && isscalar (m.took) && isreal (m.took) && m.took >= 0)
    per = min (per, double (m.took) / numel (m.ids));
  endif
endfunction
