## -*- texinfo -*-
## @deftypefn  {} {@var{tid} =} vexa_start ()
## @deftypefnx {} {@var{tid} =} vexa_start (@var{hosts})
## @deftypefnx {} {@var{tid} =} vexa_start (@dots{}, "Persist", @var{tf})
## Join the running virtual machine, or start one, and return this task's id.
##
## When no daemon answers, the default host file is written (with the lines
## of @var{hosts}, a cell array of host names or host-file lines, when given)
## and a daemon is started from it; the call returns once the hosts are
## added. When a daemon runs, @var{hosts} not yet in it are added.
##
## A virtual machine started here ends when this Octave exits, unless other
## programs are enrolled in it then, or it was started with
## @qcode{"Persist"}, true. Run as root, PVM needs the environment variable
## PVM_ALLOW_ROOT; without it this raises @code{vexa:root}.
##
## The named functions of this package: @code{vexa_start}, @code{vexa_halt},
## @code{vexa_hosts}, @code{vexa_tasks}, @code{vexa_spawn}, @code{vexa_send},
## @code{vexa_recv}, @code{vexa_mcast}, @code{vexa_probe},
## @code{vexa_notify}, @code{vexa_option}, @code{vexa_mbox_put},
## @code{vexa_mbox_get}, @code{vexa_mbox_list}, @code{vexa_mbox_delete},
## @code{vexa_cellfun}, @code{vexa_pool_close}, @code{vexa_strerror}.
##
## @example
## @group
## vexa_start ();
## r = vexa_cellfun (@@(x) x^2, num2cell (1:10));
## vexa_halt ();
## @end group
## @end example
## @seealso{vexa_halt, vexa_hosts, vexa_cellfun}
## @end deftypefn

function tid = vexa_start (varargin)
  hosts = {};
  persist = false;
  args = varargin;
  if (! isempty (args) && ! (ischar (args{1}) && strcmpi (args{1}, "Persist")))
    hosts = args{1};
    args(1) = [];
  endif
  for k = 1:2:numel (args)
    if (! (ischar (args{k}) && strcmpi (args{k}, "Persist") && k < numel (args)))
      error ("vexa:badArgument", "vexa_start: the only option is \"Persist\", true or false");
    endif
    persist = args{k + 1};
    if (! ((islogical (persist) || isnumeric (persist)) && isscalar (persist) && ! isnan (persist)))
      error ("vexa:badArgument", "vexa_start: Persist must be true or false");
    endif
  endfor
  if (ischar (hosts))
    hosts = cellstr (hosts);
  endif
  if (! iscellstr (hosts))
    error ("vexa:badArgument", "vexa_start: HOSTS must be a cell array of host names");
  endif
  if (geteuid () == 0 && isempty (getenv ("PVM_ALLOW_ROOT")))
    error ("vexa:root", ["vexa_start: PVM does not run as root: set PVM_ALLOW_ROOT ", ...
                         "(setenv (\"PVM_ALLOW_ROOT\", \"1\")) or run Octave as an ordinary user"]);
  endif
  vexa (201, 3, 0);                     # PvmAutoErr off: the statuses speak
  vexa_temp_dir ();
  if (vexa_member ())
    tid = vexa (400);
    if (! isempty (hosts))
      have = {vexa_hosts().name};
      missing = hosts(! ismember (hosts, have));
      if (! isempty (missing))
        [s, each] = vexa (101, char (missing{:}));
        bad = find (each < 0, 1);
        if (! isempty (bad))
          [~, text] = vexa_strerror (each(bad));
          error ("vexa:addHost", "vexa_start: could not add host %s: %s", missing{bad}, text);
        endif
      endif
    endif
    return;
  endif
  vexa_check (vexa (106, char (hosts{:})), "writing the default host file (106)", "vexa:noDaemon");
  vexa_check (vexa (105, "d", 1), "starting the daemon (105)", "vexa:noDaemon");
  vexa_pool ("forget");                 # ids of an earlier machine would name this one's tasks
  tid = vexa (400);
  vexa (201, 3, 0);
  if (! persist)
    atexit ("vexa_at_exit");
  endif
endfunction
