% vexa_bcast and vexa_allreduce of 1e6 doubles on 2, 4, 8 and 14 ranks,
% beside OpenMPI's MPI_Bcast and MPI_Allreduce (bench/mpi_collectives.c, when
% mpicc and mpirun are there), 1000 tiny futures with the pool up, and
% vexa_fetch_next draining 1000 and 4000 finished futures.
% Medians of 9 rounds after one untimed; the times are rank 1's, between
% two barriers. The pool is up and every worker has run a block before the
% timed ones, as MPI's ranks are ready when its program starts.
addpath(fullfile(getenv('VEXA_BUILD_DIR'), 'mex'));
here = fileparts(mfilename('fullpath'));
addpath(here);                       % collective_times.m, for the ranks too
vexa_start();
mpi = getenv('VEXA_MPI_BENCH');
printf('%-28s %10s %10s %8s\n', 'collective, 1e6 doubles', 'vexa ms', 'MPI ms', 'ratio');
vexa_spmd(@collective_times, 14, 1e6);
for n = [2 4 8 14]
  t = vexa_spmd(@collective_times, n, 1e6);
  m = [NaN NaN];
  if ~isempty(mpi)
    [st, out] = system(sprintf('%s %d 2>/dev/null', mpi, n));
    got = sscanf(out, 'bcast %f allreduce %f');
    if st == 0 && numel(got) == 2, m = got'; end
  end
  printf('%-28s %10.2f %10.2f %8.2f\n', sprintf('bcast, %d ranks', n), t{1}(1), m(1), t{1}(1) / m(1));
  printf('%-28s %10.2f %10.2f %8.2f\n', sprintf('allreduce, %d ranks', n), t{1}(2), m(2), t{1}(2) / m(2));
end
vexa_cellfun(@(x) x, num2cell(1:28));
for r = 1:3
  tic;
  for k = 1:1000, F(k) = vexa_parfeval(@(x) 2 * x, 1, k); end
  for k = 1:1000, vexa_fetch(F(k)); end
  runs(r) = toc;
end
printf('1000 tiny futures, pool up: %.3f s (median of 3)\n', median(runs));
% Draining finished futures with vexa_fetch_next: the cost of a call as the
% number of futures grows (it should not).
for n = [1000 4000]
  clear F;
  for k = 1:n, F(k) = vexa_parfeval(@(x) 2 * x, 1, k); end
  vexa_wait(F);
  tic;
  for j = 1:n, vexa_fetch_next(F); end
  printf('vexa_fetch_next draining %d finished futures: %.0f us a call\n', n, toc / n * 1e6);
end
clear F;
vexa_pool_close();
vexa_halt('Force');
