function vm = vexa_batch_machine ()
  ## Which virtual machine this Octave is in, as a runner records it and a
  ## looker compares it: its PVM_VMID and its master host (the daemons'
  ## first), "" outside one. Only a looker in the runner's own machine can
  ## ask the daemons about the runner's task.
  vm = "";
  if (vexa_member ())
    [s, n, ~, ~, names] = vexa (404);
    if (s >= 0 && n > 0)
      vm = sprintf ("%s@%s", getenv ("PVM_VMID"), strtrim (names(1, :)));
    endif
  endif
endfunction
