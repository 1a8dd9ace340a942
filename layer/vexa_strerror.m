## -*- texinfo -*-
## @deftypefn {} {[@var{name}, @var{text}] =} vexa_strerror (@var{status})
## The name and text of a PVM status (0 to -36) or of the gateway's -100.
##
## @example
## @group
## [name, text] = vexa_strerror (-14)
##   @result{} name = PvmSysErr
##   @result{} text = Can't contact local daemon
## @end group
## @end example
## @seealso{vexa}
## @end deftypefn

function [name, text] = vexa_strerror (status)
  if (nargin != 1 || ! isnumeric (status) || ! isscalar (status))
    error ("vexa:badArgument", "vexa_strerror: call it as vexa_strerror (STATUS), STATUS one number");
  endif
  persistent errors
  if (isempty (errors))
    errors = {0, "PvmOk", "Success"; -2, "PvmBadParam", "Bad parameter"; -3, "PvmMismatch", "Parameter mismatch";
              -4, "PvmOverflow", "Value too large"; -5, "PvmNoData", "End of buffer"; -6, "PvmNoHost", "No such host";
              -7, "PvmNoFile", "No such file"; -8, "PvmDenied", "Permission denied"; -10, "PvmNoMem", "Malloc failed";
              -12, "PvmBadMsg", "Can't decode message"; -14, "PvmSysErr", "Can't contact local daemon";
              -15, "PvmNoBuf", "No current buffer"; -16, "PvmNoSuchBuf", "No such buffer";
              -17, "PvmNullGroup", "Null group name"; -18, "PvmDupGroup", "Already in group";
              -19, "PvmNoGroup", "No such group"; -20, "PvmNotInGroup", "Not in group";
              -21, "PvmNoInst", "No such instance"; -22, "PvmHostFail", "Host failed";
              -23, "PvmNoParent", "No parent task"; -24, "PvmNotImpl", "Not implemented";
              -25, "PvmDSysErr", "Pvmd system error"; -26, "PvmBadVersion", "Version mismatch";
              -27, "PvmOutOfRes", "Out of resources"; -28, "PvmDupHost", "Duplicate host";
              -29, "PvmCantStart", "Can't start pvmd"; -30, "PvmAlready", "Already in progress";
              -31, "PvmNoTask", "No such task"; -32, "PvmNotFound", "Not Found"; -33, "PvmExists", "Already exists";
              -34, "PvmHostrNMstr", "Hoster run on non-master host";
              -35, "PvmParentNotSet", "Spawning parent set PvmNoSpawnParent";
              -36, "PvmIPLoopback", "Master Host's IP is Loopback";
              -100, "VexaFailed", "the gateway's own step failed (see the line it printed)"};
  endif
  hit = find ([errors{:, 1}] == status, 1);
  if (isempty (hit))
    name = "unknown";
    text = sprintf ("no PVM status %d", status);
  else
    name = errors{hit, 2};
    text = errors{hit, 3};
  endif
endfunction

%!test
%! [name, text] = vexa_strerror (-14);
%! assert (name, "PvmSysErr");
%! assert (text, "Can't contact local daemon");
