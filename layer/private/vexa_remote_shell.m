function [rsh, quiet] = vexa_remote_shell ()
  ## The remote shell PVM starts daemons with (PVM_RSH, else ssh) and, for
  ## ssh, the options that keep it from asking for a password or waiting
  ## long for a host that does not answer.
  rsh = getenv ("PVM_RSH");
  if (isempty (rsh))
    rsh = "ssh";
  endif
  quiet = "";
  if (strcmp (regexprep (rsh, '.*/', ''), "ssh"))
    quiet = "-o BatchMode=yes -o ConnectTimeout=8";
  endif
endfunction
