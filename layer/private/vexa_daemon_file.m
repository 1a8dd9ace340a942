function file = vexa_daemon_file ()
  ## Where the daemon of this virtual machine leaves its address:
  ## /tmp/pvmd.<uid>[.<PVM_VMID>] (or under PVM_TMP). A new daemon writes
  ## another address, so the file's text also tells one daemon from the next.
  dir = getenv ("PVM_TMP");
  if (isempty (dir)), dir = "/tmp"; endif
  file = fullfile (dir, sprintf ("pvmd.%d", getuid ()));
  if (! isempty (getenv ("PVM_VMID")))
    file = [file "." getenv("PVM_VMID")];
  endif
endfunction
