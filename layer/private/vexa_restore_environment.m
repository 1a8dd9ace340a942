function vexa_restore_environment (names, values, exported)
  ## This Octave's variables NAMES back as they were (VALUES; empty: not
  ## set), and off the export list unless tasks got them before (EXPORTED):
  ## what workers were started with is not for programs run from here.
  for k = 1:numel (names)
    if (isempty (values{k}))
      unsetenv (names{k});
    else
      setenv (names{k}, values{k});
    endif
    if (! exported(k))
      vexa (302, names{k});
    endif
  endfor
endfunction
