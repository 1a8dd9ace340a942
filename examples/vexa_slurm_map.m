## The Octave side of vexa_slurm_job.sh: a map over the workers of the
## job's nodes. Inside a job, vexa_start needs no host file: it reads the
## allocation.
if (isempty (which ("vexa_start")))
  pkg load vexa;
endif
vexa_start ();
hosts = sort ({vexa_hosts().name});
r = vexa_cellfun (@(x) {gethostname(), x^2}, num2cell (1:64), "UniformOutput", false);
on = cellfun (@(c) c{1}, r, "UniformOutput", false);
workers = vexa_pool_workers ();
printf ("hosts: %s\n", strjoin (hosts, " "));
printf ("workers: %d, on %s\n", numel (workers), strjoin (unique (on), " "));
printf ("sum of squares: %d\n", sum (cellfun (@(c) c{2}, r)));
