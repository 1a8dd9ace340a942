## -*- texinfo -*-
## @deftypefn  {} {@var{tid} =} vexa_start ()
## @deftypefnx {} {@var{tid} =} vexa_start (@var{hosts})
## @deftypefnx {} {@var{tid} =} vexa_start (@dots{}, "Persist", @var{tf})
## @deftypefnx {} {@var{tid} =} vexa_start (@dots{}, "Launcher", @var{how})
## @deftypefnx {} {@var{tid} =} vexa_start (@dots{}, "WorkersPerHost", @var{n})
## Join the running virtual machine, or start one, and return this task's id.
##
## When no daemon answers, the default host file is written (with the lines
## of @var{hosts}, a cell array of host names or host-file lines, when given)
## and a daemon is started from it; the call returns once the hosts are
## added. When a daemon runs, @var{hosts} not yet in it are added. A host
## whose name or line a shell would read as a command (a quote, a line end,
## @code{$(@dots{})}) is refused with @code{vexa:badArgument}.
##
## Inside a SLURM job (@env{SLURM_JOB_ID} set) and without @var{hosts}, the
## hosts are the job's nodes (@env{SLURM_JOB_NODELIST}, as
## @code{scontrol show hostnames} expands it), and each takes as many pool
## workers as the job gives it tasks (@env{SLURM_NTASKS_PER_NODE}, else its
## CPUs); when the job ends or is cancelled, its daemons and workers end.
## @qcode{"Launcher"} says how the daemons of the other hosts are started:
## @qcode{"ssh"} (PVM's remote shell, @env{PVM_RSH}), @qcode{"srun"} (a job
## step on each node, for clusters that allow no ssh between nodes) or
## @qcode{"auto"} (the default: ssh where a login to a node works without a
## password, else srun inside a job). @qcode{"WorkersPerHost"} sets the
## workers each host takes by hand (default: as many as this machine has
## processors, outside a job).
##
## A virtual machine started here ends when this Octave exits, unless other
## programs are enrolled in it then, or it was started with
## @qcode{"Persist"}, true. Run as root, PVM needs the environment variable
## PVM_ALLOW_ROOT; without it this raises @code{vexa:root}.
##
## The functions of this package (@code{pkg describe -verbose vexa} lists
## them by category):
## @table @asis
## @item Parallel map
## @code{vexa_cellfun}, @code{vexa_arrayfun}, @code{vexa_pool_close},
## @code{vexa_pool_workers}.
## @item What runs and what ran
## @code{vexa_pool_status}, @code{vexa_map_report}, @code{vexa_timeline}.
## @item Durable work
## @code{vexa_checkpoint_info}, @code{vexa_batch}, @code{vexa_batch_list},
## @code{vexa_batch_fetch}, @code{vexa_batch_cancel}, @code{vexa_batch_delete}.
## @item Futures
## @code{vexa_parfeval}, @code{vexa_fetch}, @code{vexa_fetch_next},
## @code{vexa_wait}, @code{vexa_cancel}, @code{vexa_after_each}.
## @item SPMD blocks and collectives
## @code{vexa_spmd}, @code{vexa_rank}, @code{vexa_size}, @code{vexa_barrier},
## @code{vexa_bcast}, @code{vexa_reduce}, @code{vexa_allreduce},
## @code{vexa_gather}, @code{vexa_scatter}, @code{vexa_rank_send},
## @code{vexa_rank_recv}.
## @item Constants
## @code{vexa_constant}.
## @item Virtual machine
## @code{vexa_start}, @code{vexa_halt}, @code{vexa_hosts}, @code{vexa_tasks},
## @code{vexa_spawn}, @code{vexa_option}, @code{vexa_notify},
## @code{vexa_mytid}, @code{vexa_parent}, @code{vexa_at_exit}.
## @item Messages
## @code{vexa_send}, @code{vexa_recv}, @code{vexa_mcast}, @code{vexa_probe},
## @code{vexa_strerror}.
## @item Mailbox
## @code{vexa_mbox_put}, @code{vexa_mbox_get}, @code{vexa_mbox_list},
## @code{vexa_mbox_delete}.
## @item Modules
## @code{vexa} (every PVM library call), @code{varvault}, @code{inputpoll},
## @code{purgevar}.
## @end table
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
  [hosts, opts] = parse (varargin);
  if (geteuid () == 0 && isempty (getenv ("PVM_ALLOW_ROOT")))
    error ("vexa:root", ["vexa_start: PVM does not run as root: set PVM_ALLOW_ROOT ", ...
                         "(setenv (\"PVM_ALLOW_ROOT\", \"1\")) or run Octave as an ordinary user"]);
  endif
  job = vexa_allocation ();
  if (strcmp (opts.Launcher, "srun") && ! job.inside)
    error ("vexa:badArgument", "vexa_start: the srun launcher works inside a SLURM job only (SLURM_JOB_ID is not set)");
  endif
  if (job.inside && isempty (hosts))
    ## This node by its SLURM name (in a batch script) or its host name.
    self = {getenv("SLURMD_NODENAME"), gethostname(), strtok(gethostname(), ".")};
    hosts = job.hosts(! ismember (job.hosts, self));
  endif
  vexa_host_safe (hosts, "vexa_start");  # before any reaches a remote shell or the host file
  if (! isempty (opts.WorkersPerHost))
    vexa_workers_plan ("set", {}, zeros (1, 0), opts.WorkersPerHost);
  elseif (job.inside)
    vexa_workers_plan ("set", job.hosts, job.per_host, min (job.per_host));
  elseif (! vexa_member ())
    vexa_workers_plan ("set", {}, zeros (1, 0), 0);   # a new machine: one worker a processor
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
    vexa_exit_plan ("leave");
    return;
  endif
  if (! isempty (hosts) && ! strcmp (opts.Launcher, "ssh"))
    vexa_launcher (opts.Launcher, job, hosts);
  endif
  vexa_check (vexa (106, char (hosts{:})), "writing the default host file (106)", "vexa:noDaemon");
  vexa_check (vexa (105, "d", 1), "starting the daemon (105)", "vexa:noDaemon");
  ## The module stays loaded while its daemon runs (`clear all` would drop it
  ## with an alarm); a daemon meant to outlive this Octave raises none at exit.
  vexa (1302);
  if (opts.Persist)
    vexa (2015);
  endif
  vexa_pool ("forget");                 # ids of an earlier machine would name this one's tasks
  tid = vexa (400);
  vexa (201, 3, 0);
  vexa_exit_plan (merge (opts.Persist, "leave", "halt"));
  ## The daemon starts with whatever hosts of its file it could add: one it
  ## could not fails the call as on a running machine (the others stay).
  missing = setdiff (vexa_host_names (hosts), [{vexa_hosts().name}, {gethostname(), "localhost"}]);
  if (! isempty (missing))
    error ("vexa:addHost", ["vexa_start: could not add host %s: the new virtual machine started without it " ...
                            "(can this host log in there without a password? see man pvmd3)"], missing{1});
  endif
endfunction

function [hosts, opts] = parse (args)
  hosts = {};
  opts = struct ("Persist", false, "Launcher", "auto", "WorkersPerHost", []);
  names = fieldnames (opts);
  ## parpool's habits: a count of workers, or "Workers"
  if (! isempty (args) && (isnumeric (args{1}) || (ischar (args{1}) && any (strcmpi (args{1}, {"Workers", "NumWorkers"})))))
    error ("vexa:badArgument", ["vexa_start: the number of workers is set per host, " ...
                                "vexa_start (\"WorkersPerHost\", 4), or per call, vexa_cellfun (..., \"Workers\", 4)"]);
  endif
  if (! isempty (args) && ! (ischar (args{1}) && any (strcmpi (args{1}, names))))
    hosts = args{1};
    args(1) = [];
  endif
  if (mod (numel (args), 2))
    error ("vexa:badArgument", "vexa_start: options come as NAME, VALUE pairs (%s)", strjoin (names', ", "));
  endif
  for k = 1:2:numel (args)
    name = names(strcmpi (args{k}, names));
    if (! ischar (args{k}) || isempty (name))
      error ("vexa:badArgument", "vexa_start: the options are %s", strjoin (names', ", "));
    endif
    opts.(name{1}) = args{k + 1};
  endfor
  p = opts.Persist;
  if (! ((islogical (p) || isnumeric (p)) && isscalar (p) && ! isnan (p)))
    error ("vexa:badArgument", "vexa_start: Persist must be true or false");
  endif
  opts.Persist = logical (p);
  if (! (ischar (opts.Launcher) && any (strcmpi (opts.Launcher, {"auto", "srun", "ssh"}))))
    error ("vexa:badArgument", "vexa_start: Launcher must be \"auto\", \"srun\" or \"ssh\"");
  endif
  opts.Launcher = lower (opts.Launcher);
  w = opts.WorkersPerHost;
  if (! (isempty (w) || (isnumeric (w) && isscalar (w) && isreal (w) && w >= 1 && w == fix (w))))
    error ("vexa:badArgument", "vexa_start: WorkersPerHost must be a whole number, 1 or more");
  endif
  if (ischar (hosts))
    hosts = cellstr (hosts);
  endif
  if (! iscellstr (hosts))
    error ("vexa:badArgument", "vexa_start: HOSTS must be a cell array of host names");
  endif
endfunction
