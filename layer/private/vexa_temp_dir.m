function vexa_temp_dir ()
  ## The gateway keeps the default host file in the folder TEMP (else TMP)
  ## names, and the images of function handles and objects in the first of
  ## KXTMPDIR, TMPDIR, TEMP and TMP; an ordinary login sets none of them.
  ## Then TEMP is set, to TMP or else Octave's temporary folder, here and so
  ## in a daemon started from here and the tasks it starts.
  if (isempty (getenv ("TEMP")))
    folder = getenv ("TMP");
    if (isempty (folder))
      folder = regexprep (tempdir (), '(.)/+$', '$1');
    endif
    setenv ("TEMP", folder);
  endif
endfunction
