function [hosts, dead] = vexa_pool_hosts (hosts, suspect, tids)
  ## The hosts a pool grows on: HOSTS (names; the daemons' own placement
  ## over every host when empty) without the SUSPECT ones (daemons' ids),
  ## which did not answer in time, those no longer in the virtual machine,
  ## and those found without a daemon now (DEAD, their daemons' ids);
  ## vexa:noWorkers when none is left. A spawn onto a host whose daemon died
  ## waits out the daemons' retries (minutes), and so does any question put
  ## to it through PVM, which also slows the master daemon's traffic to
  ## every other host meanwhile: the hosts where no worker of the pool (TIDS)
  ## lives are asked instead through the remote shell PVM starts daemons
  ## with, all at once.
  dead = zeros (1, 0);
  known = vexa_hosts ();
  suspects = {known(ismember ([known.tid], suspect)).name};
  if (! isempty (suspects))
    hosts = left_out (hosts, known, suspects, "every host asked for did not answer in time before (%s); see vexa_hosts ()");
  endif
  if (! isempty (hosts))
    missing = hosts(! ismember (hosts, {known.name}));
    hosts = hosts(ismember (hosts, {known.name}));   # a lost host takes no new workers
    if (isempty (hosts))
      error ("vexa:noWorkers", ["host %s is not in the virtual machine (vexa_hosts () lists those in it): " ...
                                "add it with vexa_start ({'%s'}), or name another in Hosts"], missing{1}, missing{1});
    endif
  endif
  here = vexa (406, vexa (400));
  targets = hosts;
  if (isempty (targets)), targets = {known.name}; endif
  lived = arrayfun (@(t) vexa (406, t), tids);
  unknown = known(ismember ({known.name}, targets) & ! ismember ([known.tid], [here; lived(:)]'));
  gone = daemonless ({unknown.name});
  if (isempty (gone))
    return;
  endif
  dead = [unknown(ismember ({unknown.name}, gone)).tid];
  hosts = left_out (hosts, known, gone, "no daemon runs on any of the hosts asked for any more (%s); see vexa_hosts ()");
endfunction

## HOSTS (all KNOWN hosts when empty) without NAMES; vexa:noWorkers, WHY
## naming them, when none is left.
function hosts = left_out (hosts, known, names, why)
  if (isempty (hosts)), hosts = {known.name}; endif
  hosts = setdiff (hosts, names, "stable");
  if (isempty (hosts))
    error ("vexa:noWorkers", why, strjoin (names, ", "));
  endif
endfunction

## Of NAMES (other hosts), those on which the remote shell finds no daemon
## of this user under that host's name. A host it cannot reach or answer
## for in 10 seconds, or whose name it could not pass safely, is not
## counted: its spawn waits as it would have.
function gone = daemonless (names)
  gone = {};
  names = names(! cellfun ("isempty", regexp (names, '^[A-Za-z0-9][A-Za-z0-9._-]*$', "once")));
  if (isempty (names))
    return;
  endif
  [rsh, quiet] = vexa_remote_shell ();
  ## The host itself says pgrep's status (1: none there), so that a remote
  ## shell that fails is never taken for it; the bracket keeps the pattern
  ## from finding itself.
  ask = cellfun (@(h) sprintf (["(timeout 10 '%s' %s %s -n \"pgrep -u %d -f '[p]vmd.* -n%s( |\\$)' " ...
                                ">/dev/null; echo vexa-pgrep-\\$?\" </dev/null 2>/dev/null | sed 's/^/%s /') &"], ...
                               strrep (rsh, "'", "'\\''"), quiet, h, getuid (), h, h), names, "UniformOutput", false);
  [~, out] = system ([strjoin(ask, " ") " wait"]);
  said = regexp (out, '(\S+) vexa-pgrep-(\d+)', "tokens");
  gone = cellfun (@(t) t{1}, said(cellfun (@(t) strcmp (t{2}, "1") && any (strcmp (names, t{1})), said)), ...
                  "UniformOutput", false);
endfunction
