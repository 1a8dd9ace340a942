% Round trips between two Octave tasks through vexa, beside the plain C
% program: medians and minimums of each, and their ratio, row by row.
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
  vexa(301, 'VEXA_MEX_DIR');   % a daemon started over ssh has the login's environment
end
vexa(400);
octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
encodings = {0, 'default'; 1, 'raw'; 2, 'in place'};
quick = ~isempty(getenv('VEXA_BENCH_QUICK'));

% Medians and minimums of `reps` trips after untimed ones (the first trips
% open routes and grow heaps). What arrives is kept in a variable until the
% next trip, as a program keeps what it receives: a large array dropped at
% once has the allocator hand its memory back, and fault it in again on the
% next trip, which would be measured instead. The echoing task answers in
% the loop that `tag` starts, until tag 998.
function [med, low] = trips(tid, tag, pack, unpack, reps, count)
  vexa(600, 0); vexa(800, tid, tag);
  warm = 1 + 9 * (nargin > 5 && count >= 1e5);
  times = zeros(1, reps + warm);
  for r = 1:reps + warm
    t = tic;
    pack(); vexa(800, tid, tag); vexa(801, tid, 2); got = unpack();
    times(r) = toc(t) * 1000;
  end
  med = median(times(warm + 1:end)); low = min(times(warm + 1:end));
  vexa(600, 0); vexa(800, tid, 998);
end

function column = typed_column(count)
  vexa(705, 1, 1);
  [~, column] = vexa(703, count, 1);
end

function [med, low] = c_trips(build, encoding, direct, count, reps)
  [s, out] = system(sprintf('"%s/bench_c_roundtrip" %d %d %d %d %s', build, encoding, direct, count, reps, getenv('VEXA_BENCH_WHERE')));
  v = sscanf(out, '%f');
  med = v(1); low = v(2);
end

function row(what, ename, route, v, c)
  if isempty(c)
    printf('%-40s %-9s %-7s %9.3f %9.3f %9s %9s %6s\n', what, ename, route, v(1), v(2), '-', '-', '-');
  else
    printf('%-40s %-9s %-7s %9.3f %9.3f %9.3f %9.3f %6.2f\n', what, ename, route, v(1), v(2), c(1), c(2), v(1) / c(1));
  end
end

printf('%-40s %-9s %-7s %9s %9s %9s %9s %6s\n', 'what (ms per round trip)', 'encoding', 'route', 'median', 'min', 'C median', 'C min', 'ratio');
all_sizes = [1 1e3 1e6 1e7];
if quick, all_sizes = [1 1e6]; end
% A second pass with larger fragments (PvmFragSize on both sides; the
% library's own is about 4 KB), for the conversions that copy into them.
library_frag = vexa(200, 10);
for frag = [0 65536]
  sizes = all_sizes; fragtxt = ''; passes = 1:rows(encodings);
  if frag
    sizes = 1e6; fragtxt = sprintf(', %dK fragments', frag / 1024); passes = 1:2;
    setenv('VEXA_BENCH_FRAG', num2str(frag)); vexa(301, 'VEXA_BENCH_FRAG'); vexa(201, 10, frag);
  end
  for direct = [0 1]
    route = {'default', 'direct'}{direct + 1};
    vexa(201, 1, 1 + 2 * direct);                 % PvmRoute: PvmAllowDirect or PvmRouteDirect
    [n, tid] = vexa(306, octave, char('--norc', '--no-window-system', '-q', fullfile(here, 'echo_worker.m')), ~isempty(where), where, 1);
    if direct, vexa(600, 0); vexa(800, tid, 1); end
    for e = passes
      [enc, ename] = encodings{e, :};
      for count = sizes
        if count == 1e7 && (~direct || enc == 0), continue; end   % the big one: direct route, raw and in place
        reps = max(10, min(200, round(2e6 / max(count, 1e4))));
        x = rand(count, 1);
        [c(1), c(2)] = c_trips(build, enc, direct, count, reps);
        [v(1), v(2)] = trips(tid, 110 + enc, @() (vexa(600, enc) + vexa(702, count, 1, 1) + vexa(700, x, count, 1)), ...
                             @() typed_column(count), reps, count);
        row(sprintf('typed, %g doubles (700/703)%s', count, fragtxt), ename, route, v, c);
        [v(1), v(2)] = trips(tid, 120 + enc, @() (vexa(600, enc) + vexa(706, x, 'x')), @() vexa(707), reps, count);
        row(sprintf('array, %g doubles (706/707)%s', count, fragtxt), ename, route, v, c);
        if count == 1 || count == 1e6
          vexa(2000, tid, 130 + enc, []);
          % The named functions over the same trip, against the codes under
          % them: a turn of each in turn, so that both see the same machine.
          % One double's trip is timed ten at a time: toc counts whole
          % microseconds, a tenth of the difference measured.
          times = zeros(2, reps + 1);
          block = merge(count == 1, 10, 1);
          for r = 1:reps + 1
            t = tic; for k = 1:block, vexa(2000, tid, 130 + enc, x, 'x', enc); got = vexa(2001, tid, 2); end; times(1, r) = toc(t) * 1000 / block;
            t = tic; for k = 1:block, vexa_send(tid, 130 + enc, x, 'Encoding', ename); got = vexa_recv(tid, 2); end; times(2, r) = toc(t) * 1000 / block;
          end
          vexa(2000, tid, 998, []);
          fused = [median(times(1, 2:end)) min(times(1, 2:end))];
          row(sprintf('array, %g doubles (2000/2001)%s', count, fragtxt), ename, route, fused, c);
          named = [median(times(2, 2:end)) min(times(2, 2:end))];
          printf('%-40s %-9s %-7s %9.3f %9.3f %9s %9s %6.2f (to 2000/2001%s)\n', ...
                 sprintf('named, %g doubles (vexa_send/vexa_recv)%s', count, fragtxt), ename, route, named(1), named(2), '-', '-', ...
                 named(1) / fused(1), merge(count == 1, '; goal 1.2', ''));
        end
      end
    end
    % Many small elements: the cost per element of a round trip (us).
    if direct && ~frag
      for N = [1e2 1e3 1e4]
        cellv = num2cell(rand(1, N));
        reps = max(10, round(2e4 / N));   % a short trip is measured more often: its noise is larger
        [v(1), v(2)] = trips(tid, 120, @() (vexa(600, 0) + vexa(706, cellv, 'c')), @() vexa(707), reps);
        row(sprintf('cell of %g doubles, us per element', N), 'default', route, v * 1000 / N, []);
        st = struct('a', num2cell(1:N), 'b', 'xy', 'c', {{1}}, 'd', int8(1), 'e', single(2));
        [v(1), v(2)] = trips(tid, 120, @() (vexa(600, 0) + vexa(706, st, 's')), @() vexa(707), reps);
        row(sprintf('1-by-%g struct, 5 fields, us per value', N), 'default', route, v * 1000 / (5 * N), []);
      end
      % Against Octave's own: save -binary then load of the same value
      % through /dev/shm (the "C" columns here), where the trip is two of
      % each way (this side and the echoing task's).
      if isfolder('/dev/shm')
        file = sprintf('/dev/shm/vexa_bench_%d.bin', getpid());
        values = {'1-by-20000 cell of scalars', num2cell(rand(1, 2e4));
                  '1-by-5000 struct, 3 fields', struct('a', num2cell(1:5000), 'b', 'xy', 'c', int8(1))};
        for k = 1:rows(values)
          x = values{k, 2};
          for r = 1:21
            t = tic; save('-binary', file, 'x'); got = load(file); disk(r) = toc(t) * 1000;
          end
          delete(file);
          c = [median(disk(2:end)) min(disk(2:end))];
          % The default encoding, and in place as the layer's own messages
          % go between hosts of one architecture.
          for e = [1 3]
            [enc, ename] = encodings{e, :};
            [v(1), v(2)] = trips(tid, 120 + enc, @() (vexa(600, enc) + vexa(706, x, 'x')), @() vexa(707), 20);
            row([values{k, 1} ' (C: save+load)'], ename, route, v, c);
            % In one call each way, as the named functions and the pool send
            % and receive: a message just received is read many items at a time.
            vexa(2000, tid, 130 + enc, []);
            one_call = zeros(1, 21);
            for r = 1:21
              t = tic; vexa(2000, tid, 130 + enc, x, 'x', enc); got = vexa(2001, tid, 2); one_call(r) = toc(t) * 1000;
            end
            vexa(2000, tid, 998, []);
            row([values{k, 1} ', 2000/2001 (C: save+load)'], ename, route, [median(one_call(2:end)) min(one_call(2:end))], c);
          end
        end
      end
    end
    vexa(600, 0); vexa(800, tid, 999);
    pause(0.5);
  end
end
vexa(201, 10, library_frag); unsetenv('VEXA_BENCH_FRAG');

% Fan-in: 14 tasks each send 1000 one-double arrays to this one.
if isempty(where)
  vexa(201, 1, 1);
  ntask = 14; count = 1000;
  [s, out] = system(sprintf('"%s/bench_c_roundtrip" fanin %d %d', build, ntask, count));
  c_rate = sscanf(out, '%f');
  % The master reads with 801 + 707, with 2001, many at a time with 2002, or
  % with vexa_recv.
  for reader = 1:4
    fused = reader > 1;
    [n, tids] = vexa(306, octave, char('--norc', '--no-window-system', '-q', fullfile(here, 'fanin_worker.m'), ...
                                       num2str(count), num2str(fused)), 0, '', ntask);
    pause(1);   % the workers settle in before the clock starts
    vexa(600, 0);
    t = tic;
    vexa(806, tids, 1);
    total = ntask * count;
    switch reader   % a loop each: the interpreter's cost per message is part of the figure
      case 1
        for k = 1:total, vexa(801, -1, 2); vexa(707); end
      case 2
        for k = 1:total, vexa(2001, -1, 2); end
      case 3
        got = 0;
        while got < total, got = got + numel(vexa(2002, -1, 2, 1000)); end
      case 4
        for k = 1:total, vexa_recv(-1, 2); end
    end
    rate = ntask * count / toc(t);
    printf('%-40s %-9s %-7s %9.0f %9s %9.0f %9s %6.2f\n', sprintf('fan-in %dx%d arrays, messages/s (%s)', ntask, count, ...
           {'801/707', '2001', '2002', 'vexa_recv'}{reader}), 'default', 'default', rate, '-', c_rate, '-', rate / c_rate);
    pause(1);
  end
end
if ~isempty(where), vexa(104); else, vexa(305); end
