function y = kill_own_worker(x, victim)
  % An item that ends the worker running it (with SIGKILL) when x == victim.
  if x == victim
    system(sprintf('kill -KILL %d', getpid()));
    pause(10);
  end
  y = x;
end
