function job = vexa_allocation ()
  ## The SLURM allocation this Octave runs in, from the variables SLURM sets
  ## in a job: job.inside (false outside a job), job.id, job.hosts (the node
  ## names, in the job's order, from `scontrol show hostnames`) and
  ## job.per_host (workers each node takes: SLURM_NTASKS_PER_NODE, else the
  ## CPUs SLURM_JOB_CPUS_PER_NODE gives it).
  job = struct ("inside", false, "id", "", "hosts", {{}}, "per_host", zeros (1, 0));
  job.id = getenv ("SLURM_JOB_ID");
  list = getenv ("SLURM_JOB_NODELIST");
  if (isempty (job.id) || isempty (list))
    return;
  endif
  ## It goes into the srun launcher's script: nothing but a job id.
  if (isempty (regexp (job.id, '^\d+(_\d+)?$', "once")))
    error ("vexa:slurm", "vexa_start: SLURM_JOB_ID '%s' is no job id (digits, optionally _ and digits)", ...
           undo_string_escapes (job.id));
  endif
  if (! all (isstrprop (list, "alphanum") | any (list == ",-_.[]"(:), 1)))
    error ("vexa:slurm", "vexa_start: SLURM_JOB_NODELIST '%s' is no list of node names", list);
  endif
  [status, out] = system (sprintf ("scontrol show hostnames '%s' 2>&1", list));
  names = strsplit (strtrim (out), {"\n", "\r"});
  names = names(! cellfun (@isempty, names));
  if (status != 0 || isempty (names))
    error ("vexa:slurm", "vexa_start: `scontrol show hostnames %s` failed (%s); is SLURM's scontrol on the PATH?", ...
           list, strtrim (out));
  endif
  job.inside = true;
  job.hosts = names;
  job.per_host = counts (getenv ("SLURM_NTASKS_PER_NODE"), numel (names));
  if (isempty (job.per_host))
    job.per_host = counts (getenv ("SLURM_JOB_CPUS_PER_NODE"), numel (names));
  endif
  if (isempty (job.per_host))
    job.per_host = ones (1, numel (names));
  endif
endfunction

## A SLURM count list, "2(x3),1" or "4", one count a node; empty when it is
## missing or does not match the nodes.
function c = counts (text, n)
  c = zeros (1, 0);
  for part = strsplit (text, ",")
    m = regexp (part{1}, '^(\d+)(?:\(x(\d+)\))?$', "tokens", "once");
    if (isempty (m))
      c = zeros (1, 0);
      return;
    endif
    times = 1;
    if (numel (m) > 1 && ! isempty (m{2}))
      times = str2double (m{2});
    endif
    c = [c, repmat(str2double (m{1}), 1, times)];
  endfor
  if (numel (c) == 1 && n > 1)
    c = repmat (c, 1, n);       # SLURM_NTASKS_PER_NODE gives one count for all
  endif
  if (numel (c) != n || any (c < 1))
    c = zeros (1, 0);
  endif
endfunction
