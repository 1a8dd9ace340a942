function ok = vexa_raw_example(nworkers, nsamples, varargin)
  % A master/worker run on a PVM virtual machine with the gateway's codes
  % alone (the library itself, for those who need it; vexa_example does the
  % same kind of work with the named functions): a Monte Carlo estimate of pi.
  %
  %   ok = vexa_raw_example()                      4 workers, 2e8 samples
  %   ok = vexa_raw_example(nworkers, nsamples)
  %   ok = vexa_raw_example(..., 'sweep', true)    repeat for 1, 2, 4 workers, chart as PNG
  %   ok = vexa_raw_example(..., 'chart', file)    where the chart goes (default: vexa_speedup.png
  %                                                in VEXA_OUTPUT_DIR, else the current folder)
  %   ok = vexa_raw_example(..., 'fail_share', k)  share k raises an error in its worker
  %   ok = vexa_raw_example(..., 'kill_worker', k) worker k is killed after its first result
  %
  % The master writes the default host file and starts the daemon (or joins a
  % running one), spawns the workers and waits until they have joined, hands
  % out shares as structures and collects the results from whichever worker
  % answers first, checks the estimate against the same computation done here
  % serially, leaves a summary in the mailbox for a second program, and halts.
  if nargin < 1 || isempty(nworkers), nworkers = 4; end
  if nargin < 2 || isempty(nsamples), nsamples = 2e8; end
  out_dir = getenv('VEXA_OUTPUT_DIR');       % ./run main: where the user ran it
  if isempty(out_dir), out_dir = pwd(); end
  opts = struct('sweep', false, 'fail_share', 0, 'kill_worker', 0, 'chart', fullfile(out_dir, 'vexa_speedup.png'));
  for k = 1:2:numel(varargin), opts.(varargin{k}) = varargin{k + 1}; end

  tags = example_tags();
  vexa(201, 3, 0);                          % PvmAutoErr off: statuses speak for themselves
  started_here = ~daemon_running() || vexa(107) == 0;
  if started_here
    check_status(vexa(106, ''), 'write the default host file (106)');
    check_status(vexa(105, 'd', 1), 'start the daemon from it (105 "d")');
    printf('started a virtual machine (%s)\n', getenv('PVM_VMID'));
  else
    printf('joined the running virtual machine\n');
  end
  cleanup = onCleanup(@() finish_vm(started_here));

  shares = make_shares(nsamples, 4 * nworkers, opts.fail_share);
  t0 = tic;
  serial = run_serial(shares);
  serial_time = toc(t0);
  printf('serial run here: pi ~ %.8f in %.2f s\n', serial.estimate, serial_time);

  counts = nworkers;
  if opts.sweep, counts = [1 2 4]; end
  times = zeros(size(counts));
  ok = true;
  for c = 1:numel(counts)
    [result, times(c)] = run_parallel(shares, counts(c), opts, tags);
    if ~result.ok
      printf('parallel run failed: %s\n', result.message);
      ok = false;
      break;
    end
    same = result.hits == serial.hits;
    printf('%d workers: pi ~ %.8f in %.2f s; serial gives %.8f: %s; speed-up %.2f\n', counts(c), ...
           result.estimate, times(c), serial.estimate, {'MISMATCH', 'identical'}{same + 1}, serial_time / times(c));
    ok = ok && same;
  end
  if ok
    summary = struct('estimate', result.estimate, 'samples', nsamples, 'workers', counts(end), ...
                     'seconds', times(end), 'serial_seconds', serial_time);
    leave_summary(summary);
  end
  if opts.sweep && ok
    vexa_example_chart(counts, times, serial_time, opts.chart);
  end
end

function tags = example_tags()
  tags = struct('share', 10, 'result', 11, 'failed', 12, 'exited', 13, 'stop', 99);
end

function shares = make_shares(nsamples, nshares, fail_share)
  per = floor(nsamples / nshares);
  for k = 1:nshares
    shares(k) = struct('id', k, 'seed', 1000 + k, 'samples', per + (k == nshares) * (nsamples - per * nshares), ...
                       'fail', k == fail_share);
  end
end

function serial = run_serial(shares)
  hits = 0;
  for k = 1:numel(shares)
    s = shares(k); s.fail = false;
    hits += vexa_example_share(s);
  end
  serial = struct('hits', hits, 'estimate', 4 * hits / sum([shares.samples]));
end

function [result, elapsed] = run_parallel(shares, nworkers, opts, tags)
  t0 = tic;
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  worker = fullfile(fileparts(mfilename('fullpath')), 'vexa_example_worker.m');
  setenv('VEXA_MEX_DIR', fileparts(which('vexa')));
  vexa(301, 'VEXA_MEX_DIR');               % spawned tasks find the modules through it
  args = char('--norc', '--no-window-system', '-q', worker);
  [n, tids] = vexa(306, octave, args, 0, '', nworkers);
  tids = tids(:)';
  if n ~= nworkers || any(tids <= 0)
    result = struct('ok', false, 'message', sprintf('spawned %d of %d workers (%s)', n, nworkers, mat2str(tids)));
    elapsed = toc(t0);
    return;
  end
  printf('spawned %d workers: %s\n', nworkers, sprintf('t%x ', tids));
  vexa(501, 1, tags.exited, nworkers, tids);   % PvmTaskExit: tell us when one ends

  queue = 1:numel(shares);
  busy = zeros(1, nworkers);               % share each worker is on, 0 when idle
  hits = 0; done = 0; alive = true(1, nworkers);
  result = struct('ok', true, 'message', '');
  while done < numel(shares)
    for w = find(alive & busy == 0)
      if isempty(queue), break; end
      busy(w) = queue(1); queue(1) = [];
      vexa(600, 0);
      vexa(706, shares(busy(w)), 'share');
      vexa(800, tids(w), tags.share);
    end
    buf = vexa(809, -1, -1, 60, 0);
    if buf <= 0
      result = struct('ok', false, 'message', 'no word from any worker for 60 s');
      break;
    end
    [~, ~, tag, src] = vexa(606, buf);
    w = find(tids == src, 1);
    switch tag
      case tags.result
        [r, ~, s] = vexa(707);
        if s ~= 0 || isempty(w), continue; end
        hits += r.hits; done += 1; busy(w) = 0;
        printf('  result from t%x: share %2d/%d, %d samples, %.2f s elapsed\n', src, r.id, numel(shares), ...
               r.samples, toc(t0));
        if w == opts.kill_worker && sum(alive) > 1
          printf('  killing worker t%x to show recovery\n', src);
          vexa(500, src, 9);
        end
      case tags.failed
        [msg, ~, s] = vexa(707);
        printf('  worker t%x failed: %s\n', src, msg);
        result = struct('ok', false, 'message', sprintf('worker t%x reported: %s', src, msg));
        break;
      case tags.exited
        [~, dead] = vexa(705, 1, 1);
        w = find(tids == dead, 1);
        if isempty(w) || ~alive(w), continue; end
        alive(w) = false;
        if busy(w)
          printf('  worker t%x ended; share %d goes to another worker\n', dead, busy(w));
          queue(end + 1) = busy(w);
          busy(w) = 0;
        end
        if ~any(alive)
          result = struct('ok', false, 'message', 'every worker has ended');
          break;
        end
    end
  end
  elapsed = toc(t0);
  stop_workers(tids(alive), tags);
  if result.ok
    result.hits = hits;
    result.estimate = 4 * hits / sum([shares.samples]);
  end
end

function stop_workers(tids, tags)
  for tid = tids
    vexa(600, 0);
    vexa(800, tid, tags.stop);
  end
  for k = 1:200                             % until they have left
    [~, ~, listed] = vexa(405, 0);
    if ~any(ismember(tids, listed)), return; end
    pause(0.05);
  end
end

function leave_summary(summary)
  name = 'vexa_example_summary';
  vexa(903, name, 0, 0);                    % an earlier run's entry, if any
  vexa(600, 0);
  vexa(706, summary, 'summary');
  check_status(vexa(901, name, vexa(602), 1), 'put the summary in the mailbox (901)');
  reader = fullfile(fileparts(mfilename('fullpath')), 'vexa_raw_read_summary.m');
  octave = fullfile(OCTAVE_HOME(), 'bin', 'octave-cli');
  printf('a second program reads the mailbox:\n');
  system(sprintf('"%s" --norc --no-window-system -q "%s" 2>/dev/null', octave, reader));
end

% The daemon leaves its address in /tmp/pvmd.<uid>[.<PVM_VMID>]; without it
% there is nothing to join (and asking the library would only print its complaint).
function running = daemon_running()
  file = sprintf('/tmp/pvmd.%d', getuid());
  if ~isempty(getenv('PVM_VMID')), file = [file '.' getenv('PVM_VMID')]; end
  running = exist(file, 'file') == 2;
end

function check_status(s, what)
  if s < 0, error('vexa_example: %s failed with status %d', what, s); end
end

function finish_vm(started_here)
  if started_here
    s = vexa(104);
    printf('halted the virtual machine (104): status %d\n', s);
  else
    vexa(305);
  end
end
