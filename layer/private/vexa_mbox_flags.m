function flags = vexa_mbox_flags (names)
  ## Mailbox flags from a cell array of names (or one name, or a number).
  if (ischar (names))
    names = {names};
  endif
  if (isnumeric (names))
    flags = double (names);
    return;
  endif
  flags = 0;
  for k = 1:numel (names)
    flags = bitor (flags, vexa_names ("mailbox", names{k}));
  endfor
endfunction
