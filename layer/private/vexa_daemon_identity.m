function id = vexa_daemon_identity ()
  ## The daemon's address file as it is now: a new daemon writes a new one.
  id = "";
  [info, err] = stat (vexa_daemon_file ());
  if (err == 0)
    id = sprintf ("%d:%d:%d", info.ino, info.mtime, info.size);
  endif
endfunction
