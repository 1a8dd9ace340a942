function hits = vexa_example_share(share)
  % One share of the Monte Carlo estimate: how many of share.samples random
  % points of the unit square fall inside the quarter circle. The same share
  % gives the same count wherever it runs, so the serial check is exact.
  if share.fail
    error('share %d was asked to fail', share.id);
  end
  rand('twister', share.seed);
  hits = 0;
  left = share.samples;
  while left > 0
    n = min(left, 1e6);
    p = rand(n, 2);
    hits += sum(sum(p .^ 2, 2) <= 1);
    left -= n;
  end
end
