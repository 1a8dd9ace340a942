function vmid = vexa_message_ready (fname)
  ## What vexa_send and vexa_recv make sure of before a message: a daemon of
  ## this virtual machine (vexa:noDaemon without one) and TEMP, the folder of
  ## the images function handles travel as. Gives the PVM_VMID it found
  ## ready: the callers keep it and call here again only once PVM_VMID or
  ## TEMP changed, as a call costs more than the message it guards.
  vexa_need_daemon (fname);
  vexa_temp_dir ();
  vmid = getenv ("PVM_VMID");
endfunction
