% Benchmark task: waits for the start signal, then sends its parent `count`
% one-double arrays, with 2000 or with 600 + 706 + 800 (argument 2: fused 1/0).
crash_dumps_octave_core(false);  % a halt ends workers with SIGTERM: no core file in $HOME
addpath(getenv('VEXA_MEX_DIR'));
args = argv();
count = str2double(args{end - 1}); fused = str2double(args{end});
parent = vexa(401);
vexa(801, parent, 1);
for k = 1:count
  if fused
    vexa(2000, parent, 2, k);
  else
    vexa(600, 0); vexa(706, k, ''); vexa(800, parent, 2);
  end
end
vexa(305);
exit(0);
