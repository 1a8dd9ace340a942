function vexa_spawn_failed (errdir, group, status, far, first, octave, boot)
  ## Raises vexa:spawnFailed for a start of workers on GROUP (a host's name,
  ## or "" for the daemons' placement) that did not all join: with a
  ## worker's own error from ERRDIR, or the one FAR sent (looked for again
  ## here when empty), or what PVM said of the first id FIRST when STATUS is
  ## negative. The started workers are already ended.
  text = "";
  errs = [];
  [st, err] = lstat (errdir);
  if (err == 0 && S_ISDIR (st.mode) && st.uid == geteuid () && bitand (st.mode, 63) == 0)
    errs = dir (fullfile (errdir, "*.err"));    # those of a folder planted at its name are not read
  endif
  if (! isempty (errs))
    text = fileread (fullfile (errdir, errs(1).name));
  elseif (! isempty (far) || ! isempty (far = vexa_far_error (errdir, group, 5)))
    text = far;
  elseif (status < 0)
    [~, why] = vexa_strerror (first);
    text = sprintf ("PVM could not start it: %s", why);
  else
    ## It could not even report: on another host, most likely Octave
    ## found no vexa there (the package or build at this host's path).
    text = sprintf (["it ended before it joined, without a word: does that host have Octave at %s and " ...
                     "vexa at %s? (see its output with vexa(303, 1) before spawning, or the daemon's log " ...
                     "/tmp/pvml.* of its host)"], octave, fileparts (boot));
  endif
  error ("vexa:spawnFailed", "vexa_spawn: a worker on %s failed: %s", ...
         merge (isempty (group), "this virtual machine", group), strtrim (text));
endfunction
