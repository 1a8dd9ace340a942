function peak = vexa_sir_peak(p)
  % One run of the example's simulation: an SIR epidemic (fractions of
  % susceptible, infected, recovered) with infection rate p.beta and recovery
  % rate p.gamma over p.days, by fourth-order Runge-Kutta steps of p.dt days.
  % Returns the peak infected fraction and its day. p.fail raises an error;
  % p.die ends the worker that runs it, the first time only.
  if p.fail
    error('vexa_example:badSet', 'parameter set %d was asked to fail', p.id);
  end
  if p.die && ~died_before()
    exit(1);
  end
  f = @(y) [-p.beta * y(1) * y(2); p.beta * y(1) * y(2) - p.gamma * y(2); p.gamma * y(2)];
  y = [1 - 1e-4; 1e-4; 0];
  peak = struct('infected', y(2), 'day', 0);
  for step = 1:round(p.days / p.dt)
    k1 = f(y); k2 = f(y + p.dt / 2 * k1); k3 = f(y + p.dt / 2 * k2); k4 = f(y + p.dt * k3);
    y = y + p.dt / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    if y(2) > peak.infected
      peak = struct('infected', y(2), 'day', step * p.dt);
    end
  end
end

% The mailbox remembers that a worker died already, so the set's second run,
% on another worker, completes.
function yes = died_before()
  try
    vexa_mbox_get('vexa_example_died');
    yes = true;
  catch
    vexa_mbox_put('vexa_example_died', true, {'Persistent'});
    yes = false;
  end
end
