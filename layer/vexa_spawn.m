## -*- texinfo -*-
## @deftypefn  {} {@var{tids} =} vexa_spawn (@var{n}, @var{target})
## @deftypefnx {} {@var{tids} =} vexa_spawn (@dots{}, "Hosts", @var{names})
## @deftypefnx {} {@var{tids} =} vexa_spawn (@dots{}, "AttachedFiles", @var{files})
## Start @var{n} Octave workers, each running @var{target}, and return their
## task ids once all of them have joined the virtual machine.
##
## @var{target} is the name of a function (called without arguments) or the
## path of a script. The workers get this Octave's path and working folder,
## write no core file, and leave the virtual machine when @var{target} ends.
## With @qcode{"Hosts"} (a cell array of host names) the workers are spread
## over those hosts, else the daemon places them. With
## @qcode{"AttachedFiles"} (a cell array of files) each worker gets the files
## (and the target's own file, where it cannot see it) into a folder of its
## own at the front of its path before @var{target} starts; for hosts that
## do not share this one's folders.
##
## A worker that ends before it joins makes the call fail at once
## (identifier @code{vexa:spawnFailed}) with that worker's own error text,
## also from another host.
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
  list = {};
  for k = 1:2:numel (varargin)
    if (strcmpi (varargin{k}, "Hosts"))
      hosts = varargin{k + 1};
      if (ischar (hosts)), hosts = cellstr (hosts); endif
    elseif (strcmpi (varargin{k}, "AttachedFiles"))
      list = varargin{k + 1};
    else
      error ("vexa:badArgument", "vexa_spawn: unknown option '%s'", varargin{k});
    endif
  endfor
  if (any (target == " "))
    error ("vexa:badArgument", "vexa_spawn: TARGET must not hold blanks (PVM cuts arguments there)");
  endif
  files = struct ("key", "");
  if (! isempty (list))
    own = [];
    if (isvarname (target)), own = str2func (target); endif
    files = vexa_attached ("vexa_spawn", list, own);
  endif
  octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  boot = fullfile (fileparts (mfilename ("fullpath")), "vexa_worker_boot.m");
  ## The workers start in $HOME with the daemon's environment: they get this
  ## Octave's path and folder through exported variables. The path goes as
  ## OCTAVE_PATH too, so that their Octave builds it as it starts (setting it
  ## afterwards reads every folder once more, some 30 ms a worker); this
  ## Octave's own OCTAVE_PATH, and whether tasks got it, come back after.
  own_path = getenv ("OCTAVE_PATH");
  own_export = any (strcmp (strsplit (getenv ("PVM_EXPORT"), ":"), "OCTAVE_PATH"));
  restore = onCleanup (@() restore_octave_path (own_path, own_export));
  setenv ("OCTAVE_PATH", regexprep (path (), ['^\.' pathsep()], ""));
  vexa (301, "OCTAVE_PATH");
  setenv ("VEXA_WORKER_PATH", path ());
  setenv ("VEXA_WORKER_DIR", pwd ());
  setenv ("VEXA_WORKER_FILES", merge (isempty (files.key), "", "1"));   # the boot waits for them
  vexa (301, "VEXA_WORKER_PATH");
  vexa (301, "VEXA_WORKER_DIR");
  vexa (301, "VEXA_WORKER_FILES");
  unset = onCleanup (@() cellfun (@unsetenv, {"VEXA_WORKER_PATH", "VEXA_WORKER_DIR", "VEXA_WORKER_FILES"}));  # not for programs run from here
  ## Each host's share at once: one 306, or 2003 for several hosts, which
  ## starts every share before it waits for any.
  if (isempty (hosts))
    groups = {""}; counts = n;
  else
    groups = hosts(:)'; counts = accumarray (mod (0:n - 1, numel (hosts))' + 1, 1, [numel(hosts) 1])';
  endif
  errdir = tempname ();
  mkdir (errdir);
  cleanup = onCleanup (@() confirm_and_remove (errdir));
  args = char ("--norc", "--no-window-system", "-q", boot, target, errdir);
  if (isscalar (groups))
    [status, started] = vexa (306, octave, args, ! isempty (groups{1}), groups{1}, n);
  else
    [status, started] = vexa (2003, octave, args, char (groups{:}), counts);
  endif
  tids = started(started > 0);
  ends = cumsum (counts);
  for g = find (counts > 0)
    s = status(g);
    mine = started(ends(g) - counts(g) + 1:ends(g));
    far = "";
    ## A worker that failed on another host may have joined to say so.
    if (s == counts(g) && all (mine > 0) && isempty (far = far_error (errdir, groups{g}, 0)))
      continue;
    endif
    for t = tids'
      vexa (304, t);
    endfor
    text = "";
    errs = dir (fullfile (errdir, "*.err"));
    if (! isempty (errs))
      text = fileread (fullfile (errdir, errs(1).name));
    elseif (! isempty (far) || ! isempty (far = far_error (errdir, groups{g}, 5)))
      text = far;
    elseif (s < 0)
      [~, why] = vexa_strerror (mine(1));
      text = sprintf ("PVM could not start it: %s", why);
    else
      ## It could not even report: on another host, most likely Octave
      ## found no vexa there (the package or build at this host's path).
      text = sprintf (["it ended before it joined, without a word: does that host have Octave at %s and " ...
                       "vexa at %s? (see its output with vexa(303, 1) before spawning, or the daemon's log " ...
                       "/tmp/pvml.* of its host)"], octave, fileparts (boot));
    endif
    error ("vexa:spawnFailed", "vexa_spawn: a worker on %s failed: %s", ...
           merge (isempty (groups{g}), "this virtual machine", groups{g}), strtrim (text));
  endfor
  if (! isempty (files.key))
    for t = tids'
      vexa (2000, t, 7110, rmfield (files, "key"));   # FILES: what the boot waits for
    endfor
  endif
endfunction

## This Octave's OCTAVE_PATH as it was, and whether tasks got it.
function restore_octave_path (value, exported)
  if (isempty (value))
    unsetenv ("OCTAVE_PATH");
  else
    setenv ("OCTAVE_PATH", value);
  endif
  if (! exported)
    vexa (302, "OCTAVE_PATH");
  endif
endfunction

## What a worker that failed on another host sent (its spawn named by the
## error folder, its host the one asked for), waited for SECONDS at most.
function text = far_error (errdir, host, seconds)
  SPAWN_ERROR = 7196;
  text = "";
  waiting = tic ();
  do
    [report, ~, status, src] = vexa (2001, -1, SPAWN_ERROR, min (seconds, 0.2));
    if (status == 0 && isstruct (report) && isscalar (report) && isfield (report, "spawn") ...
        && isequal (report.spawn, errdir) && ischar (report.message) && ischar (report.host) ...
        && (isempty (host) || any (vexa (406, src) == [vexa_hosts()(strcmp ({vexa_hosts().name}, host)).tid])))
      text = sprintf ("%s (on %s)", report.message, report.host);
      return;
    endif
  until (toc (waiting) >= seconds)
endfunction

function confirm_and_remove (folder)
  confirm_recursive_rmdir (false, "local");
  if (isfolder (folder))
    rmdir (folder, "s");
  endif
endfunction
