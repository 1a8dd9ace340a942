function yes = vexa_member ()
  ## Whether this Octave is, or can at once become, a member of a running
  ## virtual machine. Without the daemon's address file there is nothing to
  ## join, and asking the library would only print its complaints.
  yes = exist (vexa_daemon_file (), "file") == 2 && vexa (107) == 1;
endfunction
