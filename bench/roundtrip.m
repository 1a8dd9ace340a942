% Round trips between two Octave tasks through vexa, beside the plain C program.
build = getenv('VEXA_BUILD_DIR');
here = fileparts(mfilename('fullpath'));
addpath(fullfile(build, 'mex'));
vexa(201, 3, 0);
% With VEXA_BENCH_WHERE the peer runs on that host of a multi-host bed.
where = getenv('VEXA_BENCH_WHERE');
if ~isempty(where)
  vexa(105, '', 1);
  vexa(101, where);
  printf('peer on host %s\n', where);
end
vexa(400);
octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
encodings = {0, 'default'; 1, 'raw'; 2, 'in place'};

function ms = trips(tid, tag, pack, unpack, reps)
  times = zeros(1, reps + 1);
  for r = 1:reps + 1
    t = tic;
    pack(); vexa(800, tid, tag); vexa(801, tid, 2); unpack();
    times(r) = toc(t) * 1000;
  end
  ms = mean(times(2:end));
end

function ms = c_trips(build, encoding, direct, count, reps)
  [s, out] = system(sprintf('"%s/bench_c_roundtrip" %d %d %d %d %s', build, encoding, direct, count, reps, getenv('VEXA_BENCH_WHERE')));
  v = sscanf(out, '%f');
  ms = v(1);
end

printf('%-34s %-9s %-7s %10s %10s %7s\n', 'what', 'encoding', 'route', 'vexa ms', 'C ms', 'ratio');
for direct = [0 1]
  route = {'default', 'direct'}{direct + 1};
  vexa(201, 1, 1 + 2 * direct);                 % PvmRoute: PvmAllowDirect or PvmRouteDirect
  [n, tid] = vexa(306, octave, char('--norc', '--no-window-system', '-q', fullfile(here, 'echo_worker.m')), ~isempty(where), where, 1);
  if direct, vexa(600, 0); vexa(800, tid, 1); end
  for e = 1:rows(encodings)
    [enc, ename] = encodings{e, :};
    for count = [1e6 1]
      reps = 20 + 180 * (count == 1);
      x = rand(count, 1);
      tag = 110 + enc;
      ms = trips(tid, tag, @() (vexa(600, enc) + vexa(702, count, 1, 1) + vexa(700, x, count, 1)), ...
                 @() (vexa(705, 1, 1) + vexa(703, count, 1)), reps);
      c = c_trips(build, enc, direct, count, reps);
      printf('%-34s %-9s %-7s %10.3f %10.3f %7.2f\n', sprintf('typed, %g doubles (700/703)', count), ename, route, ms, c, ms / c);
      tag = 120 + enc;
      ms = trips(tid, tag, @() (vexa(600, enc) + vexa(706, reshape(x, [], 1), 'x')), @() vexa(707), reps);
      printf('%-34s %-9s %-7s %10.3f %10.3f %7.2f\n', sprintf('array, %g doubles (706/707)', count), ename, route, ms, c, ms / c);
    end
    small = num2cell(rand(1, 1000));
    ms = trips(tid, 120 + enc, @() (vexa(600, enc) + vexa(706, small, 'c')), @() vexa(707), 20);
    printf('%-34s %-9s %-7s %10.3f %10s\n', 'array, 1000-element cell', ename, route, ms, '-');
    st = struct('a', num2cell(1:500), 'b', 'xy');
    ms = trips(tid, 120 + enc, @() (vexa(600, enc) + vexa(706, st, 's')), @() vexa(707), 20);
    printf('%-34s %-9s %-7s %10.3f %10s\n', 'array, 1-by-500 struct, 2 fields', ename, route, ms, '-');
  end
  vexa(600, 0); vexa(800, tid, 999);
  pause(0.5);
end
if ~isempty(where), vexa(104); else, vexa(305); end
