function vexa_message_ready (fname)
  ## What vexa_send and vexa_recv make sure of before each message, in one
  ## call as it is paid per message: a daemon of this virtual machine
  ## (looked for once per PVM_VMID, vexa:noDaemon without one) and TEMP, the
  ## folder of the images function handles travel as.
  persistent ready_for;
  if (! (strcmp (ready_for, getenv ("PVM_VMID")) && ! isempty (getenv ("TEMP"))))
    vexa_need_daemon (fname);
    vexa_temp_dir ();
    ready_for = getenv ("PVM_VMID");
  endif
endfunction
