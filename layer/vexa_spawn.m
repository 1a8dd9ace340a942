## -*- texinfo -*-
## @deftypefn  {} {@var{tids} =} vexa_spawn (@var{n}, @var{target})
## @deftypefnx {} {@var{tids} =} vexa_spawn (@dots{}, "Hosts", @var{names})
## Start @var{n} Octave workers, each running @var{target}, and return their
## task ids once all of them have joined the virtual machine.
##
## @var{target} is the name of a function (called without arguments) or the
## path of a script. The workers get this Octave's path and working folder,
## write no core file, and leave the virtual machine when @var{target} ends.
## With @qcode{"Hosts"} (a cell array of host names) the workers are spread
## over those hosts, else the daemon places them.
##
## A worker that ends before it joins makes the call fail at once
## (identifier @code{vexa:spawnFailed}) with that worker's own error text.
##
## @example
## @group
## vexa_start ();
## tids = vexa_spawn (2, "my_worker_loop");
## vexa_send (tids(1), 1, "hello");
## @end group
## @end example
## @seealso{vexa_tasks, vexa_cellfun, vexa_start}
## @end deftypefn

function tids = vexa_spawn (n, target, varargin)
  if (nargin < 2 || ! isnumeric (n) || ! isscalar (n) || ! isreal (n) || n < 1 || n != fix (n))
    error ("vexa:badArgument", "vexa_spawn: N must be a whole number of workers, 1 or more");
  endif
  if (! ischar (target) || isempty (target))
    error ("vexa:badArgument", "vexa_spawn: TARGET must be the name of a function or script");
  endif
  vexa_need_daemon ("vexa_spawn");
  hosts = {};
  for k = 1:2:numel (varargin)
    if (strcmpi (varargin{k}, "Hosts"))
      hosts = varargin{k + 1};
      if (ischar (hosts)), hosts = cellstr (hosts); endif
    else
      error ("vexa:badArgument", "vexa_spawn: unknown option '%s'", varargin{k});
    endif
  endfor
  if (any (target == " "))
    error ("vexa:badArgument", "vexa_spawn: TARGET must not hold blanks (PVM cuts arguments there)");
  endif
  octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  boot = fullfile (fileparts (mfilename ("fullpath")), "vexa_worker_boot.m");
  ## The workers start in $HOME with the daemon's environment: they get this
  ## Octave's path and folder through exported variables.
  setenv ("VEXA_WORKER_PATH", path ());
  setenv ("VEXA_WORKER_DIR", pwd ());
  vexa (301, "VEXA_WORKER_PATH");
  vexa (301, "VEXA_WORKER_DIR");
  unset = onCleanup (@() cellfun (@unsetenv, {"VEXA_WORKER_PATH", "VEXA_WORKER_DIR"}));  # not for programs run from here
  ## One 306 per host, each for that host's share of the workers.
  if (isempty (hosts))
    groups = {""}; counts = n;
  else
    groups = hosts(:)'; counts = accumarray (mod (0:n - 1, numel (hosts))' + 1, 1, [numel(hosts) 1])';
  endif
  errdir = tempname ();
  mkdir (errdir);
  cleanup = onCleanup (@() confirm_and_remove (errdir));
  tids = zeros (0, 1);
  for g = 1:numel (groups)
    if (counts(g) == 0), continue; endif
    args = char ("--norc", "--no-window-system", "-q", boot, target, errdir);
    [s, started] = vexa (306, octave, args, ! isempty (groups{g}), groups{g}, counts(g));
    tids = [tids; started(started > 0)];
    if (s == counts(g) && all (started > 0))
      continue;
    endif
    for t = tids'
      vexa (304, t);
    endfor
    text = "";
    files = dir (fullfile (errdir, "*.err"));
    if (! isempty (files))
      text = fileread (fullfile (errdir, files(1).name));
    elseif (s < 0)
      [~, why] = vexa_strerror (started(1));
      text = sprintf ("PVM could not start it: %s", why);
    else
      text = "it ended before it joined (see its output with vexa(303, 1) before spawning, or the daemon's log /tmp/pvml.*)";
    endif
    error ("vexa:spawnFailed", "vexa_spawn: a worker on %s failed: %s", ...
           merge (isempty (groups{g}), "this virtual machine", groups{g}), strtrim (text));
  endfor
endfunction

function confirm_and_remove (folder)
  confirm_recursive_rmdir (false, "local");
  if (isfolder (folder))
    rmdir (folder, "s");
  endif
endfunction
