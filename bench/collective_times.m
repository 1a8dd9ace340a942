function t = collective_times(count)
  % One rank of the SPMD rows: medians (ms) of vexa_bcast and vexa_allreduce
  % of COUNT doubles, between two barriers, after one untimed round.
  x = rand(count, 1);
  b = zeros(1, 9); a = zeros(1, 9);
  for r = 0:9
    vexa_barrier(); s = tic; vexa_bcast(x, 1); vexa_barrier();
    if r > 0, b(r) = toc(s) * 1e3; end
  end
  for r = 0:9
    vexa_barrier(); s = tic; vexa_allreduce(x, @plus); vexa_barrier();
    if r > 0, a(r) = toc(s) * 1e3; end
  end
  t = [median(b) median(a)];
end
