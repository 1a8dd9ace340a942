function vexa_message_ready (fname)
  ## What vexa_send and vexa_recv make sure of before a message the gateway
  ## gave back to them: a daemon of this virtual machine (vexa:noDaemon
  ## without one) and TEMP, the folder of the images function handles travel as.
  vexa_need_daemon (fname);
  vexa_temp_dir ();
endfunction
