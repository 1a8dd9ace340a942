function ids = vexa_future_ids (F, fname)
  ## The ids of an array of futures, as vexa_parfeval makes them; anything
  ## else is refused with vexa:badArgument.
  if (! (isstruct (F) && isfield (F, "ID") && numel (fieldnames (F)) == 1))
    error ("vexa:badArgument", "%s: F must be futures made by vexa_parfeval", fname);
  endif
  ids = [F.ID];
endfunction
