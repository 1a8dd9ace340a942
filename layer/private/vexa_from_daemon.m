function yes = vexa_from_daemon (src)
  ## Whether SRC, a message's source as vexa (606, ...) gives it (a signed
  ## int), is a daemon's id: the daemon bit (0x80000000) set, the group bit
  ## (0x40000000) and the task's own part (the low 18 bits) clear, a host's
  ## part anywhere. A task's id never has the daemon bit, so no task can
  ## pass for one; a status (negative, small) is none either.
  u = double (src) + 2^32 * (src < 0);
  yes = isscalar (src) && u >= 2^31 && u < 2^31 + 2^30 && mod (u, 2^18) == 0;
endfunction

%!test
%! daemon = -2^31;                        # 0x80000000: the local daemon
%! other = -2^31 + 3 * 2^18;              # 0x800c0000: the daemon of host 3
%! assert (vexa_from_daemon (daemon) && vexa_from_daemon (other));
%! tasks = [262145, 262146, 786433, 0];   # t40001, t40002, tc0001, none
%! assert (! any (arrayfun (@vexa_from_daemon, tasks)));
%! assert (! any (arrayfun (@vexa_from_daemon, [-1, -14, -31, -2^31 + 1, -2^31 + 2^30])));
%! assert (! vexa_from_daemon ([daemon daemon]));
