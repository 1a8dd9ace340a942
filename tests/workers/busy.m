% Computes without end once it has told its parent it is running.
crash_dumps_octave_core(false);  % a halt ends workers with SIGTERM: no core file in $HOME
addpath(getenv('VEXA_MEX_DIR'));
vexa(600, 0); vexa(800, vexa(401), 6);
x = 0;
while true
  x = x + sum(rand(1, 1000));
end
