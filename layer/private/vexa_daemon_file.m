function file = vexa_daemon_file ()
  ## Where the daemon of this virtual machine leaves its address:
  ## /tmp/pvmd.<uid>[.<PVM_VMID>] (or under PVM_TMP). A new daemon writes
  ## another address, so the file's text also tells one daemon from the next.
  ## The name is kept while PVM_VMID and PVM_TMP stay as they were: the named
  ## functions ask for it at every call.
  persistent known_vmid known_tmp known_file;
  vmid = getenv ("PVM_VMID");
  tmp = getenv ("PVM_TMP");
  if (isempty (known_file) || ! strcmp (vmid, known_vmid) || ! strcmp (tmp, known_tmp))
    dir = tmp;
    if (isempty (dir)), dir = "/tmp"; endif
    known_file = fullfile (dir, sprintf ("pvmd.%d", getuid ()));
    if (! isempty (vmid))
      known_file = [known_file "." vmid];
    endif
    known_vmid = vmid;
    known_tmp = tmp;
  endif
  file = known_file;
endfunction
