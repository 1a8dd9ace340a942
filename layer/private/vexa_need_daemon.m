function vexa_need_daemon (fname)
  ## Raises vexa:noDaemon, saying what to do, when no daemon of this virtual
  ## machine runs here (its address file is missing); asks the library
  ## nothing then, so none of its complaint lines are printed. Once a daemon
  ## was found for this PVM_VMID it is not looked for again: a daemon that
  ## goes later makes the gateway's calls fail at once (a killed one is told
  ## by its socket's pid), which vexa_check reports as vexa:noDaemon too.
  persistent found_for;
  vmid = getenv ("PVM_VMID");
  if (ischar (found_for) && strcmp (found_for, vmid))
    return;
  endif
  if (exist (vexa_daemon_file (), "file") != 2)
    error ("vexa:noDaemon", "%s: no virtual machine runs here; call vexa_start () first", fname);
  endif
  found_for = vmid;
endfunction
