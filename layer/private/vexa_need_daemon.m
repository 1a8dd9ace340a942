function vexa_need_daemon (fname)
  ## Raises vexa:noDaemon, saying what to do, when no daemon of this virtual
  ## machine runs here (its address file is missing); asks the library
  ## nothing then, so none of its complaint lines are printed.
  if (exist (vexa_daemon_file (), "file") != 2)
    error ("vexa:noDaemon", "%s: no virtual machine runs here; call vexa_start () first", fname);
  endif
endfunction
