% Benchmark task: answers messages in kind, the way a program of one job
% does. A message of tag 100 + 10 * mode + encoding starts the loop of that
% mode, which answers every message until one of tag 998: mode 1 typed (an
% int count, then doubles), mode 2 one whole array, mode 3 one whole array
% in one call each way (2001, 2000). Tag 1 takes the direct route; 999 stops.
crash_dumps_octave_core(false);  % a halt ends workers with SIGTERM: no core file in $HOME
addpath(getenv('VEXA_MEX_DIR'));
parent = vexa(401);
frag = str2double(getenv('VEXA_BENCH_FRAG'));
if frag > 0, vexa(201, 10, frag); end   % PvmFragSize, as the parent set it
STOP_LOOP = 998;
while true
  buf = vexa(801, parent, -1);
  [~, ~, tag] = vexa(606, buf);
  if tag == 999, break; end
  if tag == 1
    vexa(201, 1, 3);  % PvmRoute: PvmRouteDirect
    continue;
  end
  mode = floor((tag - 100) / 10); encoding = mod(tag, 10);
  switch mode
    case 1
      while true
        buf = vexa(801, parent, -1);
        [~, ~, tag] = vexa(606, buf);
        if tag == STOP_LOOP, break; end
        [~, n] = vexa(705, 1, 1); [~, data] = vexa(703, n, 1);
        vexa(600, encoding); vexa(702, n, 1, 1); vexa(700, data, n, 1); vexa(800, parent, 2);
      end
    case 2
      while true
        buf = vexa(801, parent, -1);
        [~, ~, tag] = vexa(606, buf);
        if tag == STOP_LOOP, break; end
        [value, name] = vexa(707); vexa(600, encoding); vexa(706, value, name); vexa(800, parent, 2);
      end
    case 3
      while true
        [value, name, ~, ~, tag] = vexa(2001, parent, -1);
        if tag == STOP_LOOP, break; end
        vexa(2000, parent, 2, value, name, encoding);
      end
  end
end
vexa(305);
exit(0);
