% Sends numbered arrays to its parent as fast as it can, until it is killed.
crash_dumps_octave_core(false);  % a halt ends workers with SIGTERM: no core file in $HOME
addpath(getenv('VEXA_MEX_DIR'));
parent = vexa(401);
k = 0;
while true
  k += 1;
  vexa(600, 0);
  vexa(706, struct('seq', k, 'data', k * (1:100)), 'item');
  if vexa(800, parent, 5) < 0, break; end
  if mod(k, 50) == 0, pause(0.01); end
end
