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
  ## Each host's share at once: one 306, or 2003 for several hosts, which
  ## starts every share before it waits for any.
  if (isempty (hosts))
    groups = {""}; counts = n;
  else
    groups = hosts(:)'; counts = accumarray (mod (0:n - 1, numel (hosts))' + 1, 1, [numel(hosts) 1])';
  endif
  errdir = vexa_temp_path ("folder", "vexa_spawn_");
  cleanup = onCleanup (@() vexa_remove_folder (errdir));
  [octave, args, boot, restore] = vexa_worker_launch (target, errdir, ! isempty (files.key));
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
    if (s == counts(g) && all (mine > 0) && isempty (far = vexa_far_error (errdir, groups{g}, 0)))
      continue;
    endif
    for t = tids'
      vexa (304, t);
    endfor
    vexa_spawn_failed (errdir, groups{g}, s, far, mine(1), octave, boot);
  endfor
  if (! isempty (files.key))
    for t = tids'
      vexa (2000, t, vexa_protocol ().FILES, rmfield (files, "key"));   # what the boot waits for
    endfor
  endif
endfunction
