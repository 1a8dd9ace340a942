function tids = spawn_workers(worker, n)
  % Starts n Octave tasks running tests/workers/<worker>.m and waits until all joined.
  [count, tids] = vexa(306, getenv('VEXA_OCTAVE'), worker_args(worker), 0, '', n);
  if count ~= n || any(tids <= 0)
    error('spawn_workers: could not start %d %s workers (got %d)', n, worker, count);
  end
end
