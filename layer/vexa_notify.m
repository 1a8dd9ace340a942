## -*- texinfo -*-
## @deftypefn {} {} vexa_notify (@var{what}, @var{tag}, @var{tids})
## Ask the daemon for a message with @var{tag} on an event: @qcode{"TaskExit"}
## (one per task of @var{tids} when it ends), @qcode{"HostDelete"} (one per
## daemon tid of @var{tids} when its host goes) or @qcode{"HostAdd"} (one per
## host added; @var{tids} is then the count, -1 for all). The message holds
## one int, the task or host id: read it with @code{vexa (705, 1, 1)}.
##
## @example
## @group
## vexa_notify ("TaskExit", 99, workers);
## buf = vexa (809, -1, 99, 60, 0);  [~, gone] = vexa (705, 1, 1);
## @end group
## @end example
## @seealso{vexa_tasks}
## @end deftypefn

function vexa_notify (what, tag, tids)
  vexa_need_daemon ("vexa_notify");
  if (nargin < 3)
    error ("vexa:badArgument", "vexa_notify: call it as vexa_notify (WHAT, TAG, TIDS)");
  endif
  kind = vexa_names ("notify", what);
  vexa_args ("vexa_notify", "TAG", "tag", tag, "TIDS", "tids", tids);
  if (kind == 3 && ! isscalar (tids))
    error ("vexa:badArgument", "vexa_notify: for HostAdd, TIDS is the count of additions to report (-1: all)");
  endif
  if (kind == 3)
    vexa_check (vexa (501, kind, tag, tids(1), []), "asking for host additions", "vexa:failed");
  else
    vexa_check (vexa (501, kind, tag, numel (tids), tids(:)'), "asking for notifications", "vexa:failed");
  endif
endfunction
