function ids = vexa_future_ids (F, fname)
  ## The ids of an array of futures, as vexa_parfeval makes them; anything
  ## else is refused with vexa:badArgument.
  if (! (isstruct (F) && numfields (F) == 2 && isfield (F, "ID") && isfield (F, "Cleanup")))
    error ("vexa:badArgument", "%s: F must be futures made by vexa_parfeval", fname);
  endif
  ids = [F.ID];
  if (! (isnumeric (ids) && numel (ids) == numel (F)))
    error ("vexa:badArgument", "%s: F must be futures made by vexa_parfeval", fname);
  endif
  ids = reshape (ids, size (F));
endfunction
