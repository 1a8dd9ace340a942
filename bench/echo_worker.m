% Benchmark task: answers each message in kind. Tag 100 + 10 * mode + encoding:
% mode 1 typed (an int count, then doubles), mode 2 one whole array, mode 3
% one whole array answered in one call (2000); 999 stops.
crash_dumps_octave_core(false);  % a halt ends workers with SIGTERM: no core file in $HOME
addpath(getenv('VEXA_MEX_DIR'));
parent = vexa(401);
frag = str2double(getenv('VEXA_BENCH_FRAG'));
if frag > 0, vexa(201, 10, frag); end   % PvmFragSize, as the parent set it
while true
  buf = vexa(801, parent, -1);
  [~, ~, tag] = vexa(606, buf);
  if tag == 999, break; end
  if tag == 1
    vexa(201, 1, 3);  % PvmRoute: PvmRouteDirect
    continue;
  end
  mode = floor((tag - 100) / 10); encoding = mod(tag, 10);
  if mode == 1
    [~, n] = vexa(705, 1, 1);
    [~, data] = vexa(703, n, 1);
    vexa(600, encoding); vexa(702, n, 1, 1); vexa(700, data, n, 1);
  elseif mode == 2
    [value, name] = vexa(707);
    vexa(600, encoding); vexa(706, value, name);
  else
    [value, name] = vexa(707);
    vexa(2000, parent, 2, value, name, encoding);
    continue;
  end
  vexa(800, parent, 2);
end
vexa(305);
exit(0);
