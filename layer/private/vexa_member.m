function yes = vexa_member ()
  ## Whether this Octave is, or can at once become, a member of a running
  ## virtual machine. The daemon leaves its address in
  ## /tmp/pvmd.<uid>[.<PVM_VMID>] (or under PVM_TMP); without that file there
  ## is nothing to join, and asking the library would only print its complaints.
  dir = getenv ("PVM_TMP");
  if (isempty (dir)), dir = "/tmp"; endif
  file = fullfile (dir, sprintf ("pvmd.%d", getuid ()));
  if (! isempty (getenv ("PVM_VMID")))
    file = [file "." getenv("PVM_VMID")];
  endif
  yes = exist (file, "file") == 2 && vexa (107) == 1;
endfunction
