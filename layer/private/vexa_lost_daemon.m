function vexa_lost_daemon (status, what)
  ## Ends the call with vexa:noDaemon when STATUS, a receive's or a send's,
  ## says this task lost its daemon (PvmSysErr: the daemon's socket closed,
  ## the daemon was killed or halted elsewhere). WHAT names the call. Every
  ## wait loop of the layer passes its receive's status here, so that such a
  ## loop ends at once instead of turning on a dead socket.
  PVM_SYS_ERR = -14;
  if (isnumeric (status) && isscalar (status) && status == PVM_SYS_ERR)
    error ("vexa:noDaemon", "%s: the virtual machine's daemon is gone (killed or halted); call vexa_start () for a new one", what);
  endif
endfunction

%!test
%! vexa_lost_daemon (0, "x");              # nothing to say
%! vexa_lost_daemon (-2, "x");             # a bad argument is not a lost daemon
%! vexa_lost_daemon ([], "x");
%!error <vexa_cellfun: the virtual machine's daemon is gone> vexa_lost_daemon (-14, "vexa_cellfun")
