function y = vexa_barrier_value()
  % vexa_barrier as an expression: waits for every rank, then gives 0.
  vexa_barrier();
  y = 0;
end
