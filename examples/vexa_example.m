function ok = vexa_example(nworkers, nsets, varargin)
  % A parameter sweep of an epidemic simulation on a PVM virtual machine,
  % written with vexa's named functions: about a dozen lines do the work.
  %
  %   ok = vexa_example()                     4 workers, 48 parameter sets
  %   ok = vexa_example(nworkers, nsets)
  %   ok = vexa_example(..., 'sweep', true)   repeat for 1, 2 and 4 workers, chart as PNG
  %   ok = vexa_example(..., 'chart', file)   where the chart goes (default: vexa_speedup.png
  %                                           in VEXA_OUTPUT_DIR, else the current folder)
  %   ok = vexa_example(..., 'fail_set', k)   set k raises an error in its worker
  %   ok = vexa_example(..., 'kill_set', k)   set k ends its worker (once): its work goes elsewhere
  %
  % It starts the virtual machine (or joins one), runs every set here for the
  % check and the speed-up, maps the sets over the workers with vexa_cellfun
  % (progress lines; a failing set is reported through the ErrorHandler; a
  % dying worker costs only its sets), leaves a summary in the mailbox that a
  % second program reads, and halts.
  if nargin < 1 || isempty(nworkers), nworkers = 4; end
  if nargin < 2 || isempty(nsets), nsets = 48; end
  out_dir = getenv('VEXA_OUTPUT_DIR');    % ./run main: where the user ran it
  if isempty(out_dir), out_dir = pwd(); end
  opts = struct('sweep', false, 'fail_set', 0, 'kill_set', 0, 'chart', fullfile(out_dir, 'vexa_speedup.png'));
  for k = 1:2:numel(varargin), opts.(varargin{k}) = varargin{k + 1}; end

  vexa_start();
  printf('virtual machine: %s\n', strjoin({vexa_hosts().name}, ', '));
  try, vexa_mbox_delete('vexa_example_died'); catch, end   % an earlier run's mark
  sets = parameter_sets(nsets, opts);
  here = cellfun(@(p) setfield(p, 'die', false), sets, 'UniformOutput', false);  % this Octave must not end
  t = tic; serial = cellfun(@vexa_sir_peak, here, 'ErrorHandler', @failed_set); serial_time = toc(t);
  printf('serial run here: %d parameter sets in %.2f s\n', nsets, serial_time);

  counts = nworkers;
  if opts.sweep, counts = [1 2 4]; end
  for c = 1:numel(counts)
    t = tic;
    peaks = vexa_cellfun(@vexa_sir_peak, sets, 'Workers', counts(c), 'ErrorHandler', @failed_set, 'Verbose', true);
    times(c) = toc(t);
    same = isequaln([peaks.infected], [serial.infected]) && isequaln([peaks.day], [serial.day]);
    printf('%d workers: %d sets in %.2f s; serial gives the same peaks: %s; speed-up %.2f\n', counts(c), nsets, ...
           times(c), {'DIFFERENT', 'identical'}{same + 1}, serial_time / times(c));
  end
  [worst, k] = max([peaks.infected]);
  summary = struct('text', sprintf('worst of %d sets: beta %.3f, gamma %.3f peaks at %.1f%% on day %.0f (%d workers, %.2f s, serial %.2f s)', ...
                                   nsets, sets{k}.beta, sets{k}.gamma, 100 * worst, peaks(k).day, counts(end), times(end), serial_time));
  vexa_mbox_put('vexa_example_summary', summary, {'OverWritable'});
  printf('a second program reads the mailbox:\n');
  system(sprintf('"%s" --norc --no-window-system -q "%s" 2>/dev/null', fullfile(OCTAVE_HOME(), 'bin', 'octave-cli'), ...
                 fullfile(fileparts(mfilename('fullpath')), 'vexa_read_summary.m')));
  if opts.sweep
    vexa_example_chart(counts, times, serial_time, opts.chart);
  end
  vexa_halt();
  printf('halted the virtual machine\n');
  ok = same;
end

function sets = parameter_sets(n, opts)
  [b, g] = meshgrid(linspace(0.2, 0.6, ceil(sqrt(n))), linspace(0.05, 0.2, ceil(n / ceil(sqrt(n)))));
  sets = cell(1, n);
  for k = 1:n
    sets{k} = struct('id', k, 'beta', b(k), 'gamma', g(k), 'days', 160, 'dt', 0.1, ...
                     'fail', k == opts.fail_set, 'die', k == opts.kill_set);
  end
end

% A failing set is reported and stands as NaN; the others go on.
function peak = failed_set(err, p)
  printf('  set %d failed: %s\n', err.index, err.message);
  peak = struct('infected', NaN, 'day', NaN);
end
