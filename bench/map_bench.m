% vexa_cellfun beside cellfun here and parcellfun of Octave's parallel
% package (when it is installed), on the same machine: a sweep of 6 parameter
% sets of the example's simulation and a 2000x2000 block product. Medians of
% three runs; vexa_cellfun's first call includes starting its workers.
here = fileparts(mfilename('fullpath'));
addpath(fullfile(getenv('VEXA_BUILD_DIR'), 'mex'), fullfile(fileparts(here), 'examples'));
have_parallel = ~isempty(pkg('list', 'parallel'));
if have_parallel, pkg load parallel; end
vexa_start();
% Every timed call's results are held against cellfun's: a figure for a wrong result is no figure.
function same(what, got, want)
  persistent differing;
  if isempty(differing), differing = {}; end
  if strcmp(what, 'report')
    if isempty(differing)
      printf('results: every timed vexa_cellfun call gave exactly cellfun''s\n');
    else
      printf('results: DIFFERENT from cellfun''s in %s\n', strjoin(unique(differing), ', '));
    end
  elseif ~isequal(got, want)
    differing{end + 1} = what;
  end
end
nw = 4;
sets = arrayfun(@(b) struct('id', 1, 'beta', b, 'gamma', 0.1, 'days', 160, 'dt', 0.02, 'fail', false, 'die', false), ...
                linspace(0.2, 0.6, 6), 'UniformOutput', false);
A = rand(2000); B = rand(2000);
blocks = mat2cell(A, repmat(500, 1, 4), 2000)';
jobs = {
  'sweep, 6 sets', @vexa_sir_peak, {sets};
  '2000x2000 product, 4 blocks', @(a, b) a * b, {blocks, repmat({B}, 1, 4)};
};
printf('%-30s %10s %12s %14s %14s\n', 'what (s)', 'cellfun', 'parcellfun', 'vexa, first', 'vexa, warm');
for j = 1:rows(jobs)
  [what, fun, args] = jobs{j, :};
  t = tic; want = cellfun(fun, args{:}, 'UniformOutput', false); serial = toc(t);
  par = NaN;
  if have_parallel
    for r = 1:3
      t = tic; parcellfun(nw, fun, args{:}, 'UniformOutput', false, 'VerboseLevel', 0); runs(r) = toc(t);
    end
    par = median(runs);
  end
  vexa_pool_close();
  t = tic; got = vexa_cellfun(fun, args{:}, 'UniformOutput', false, 'Workers', nw); first = toc(t);
  same(what, got, want); clear got;
  for r = 1:3
    t = tic; got = vexa_cellfun(fun, args{:}, 'UniformOutput', false, 'Workers', nw); runs(r) = toc(t);
    same(what, got, want); clear got;
  end
  printf('%-30s %10.2f %12.2f %14.2f %14.2f\n', what, serial, par, first, median(runs));
end
vexa_pool_close();

% The layer's goals, each a ratio against its peer in the same run. vexa's
% calls of every row come first, then parcellfun's: parcellfun forks this
% process, which leaves each page of its heap to be faulted in again by the
% next writes (some 32,000 pages, 15 ms, for the 8 MB arrays' results).
if have_parallel
  c = num2cell(1:20000);
  t = tic; want = cellfun(@(x) x * 2, c); serial = toc(t);
  vexa_cellfun(@(x) x, num2cell(1:100), 'Workers', 14);
  for r = 1:3, t = tic; got = vexa_cellfun(@(x) x * 2, c, 'Workers', 14); tiny(r) = toc(t); same('tiny items', got, want); end
  A = rand(4e6, 1);
  f = @(k) sum(A(k:1000:end));
  vexa_cellfun(f, num2cell(1:4), 'Workers', 4);
  want = cellfun(f, num2cell(1:64));
  for r = 1:3, t = tic; got = vexa_cellfun(f, num2cell(1:64), 'Workers', 4); closure(r) = toc(t); same('closure', got, want); end
  B = arrayfun(@(k) rand(1000), 1:16, 'UniformOutput', false);
  want = cellfun(@(x) x + 1, B, 'UniformOutput', false);
  first = zeros(1, 3);
  for r = 1:3   % the first call, its workers started each time
    vexa_pool_close();
    t = tic; got = vexa_cellfun(@(x) x + 1, B, 'Workers', 8, 'UniformOutput', false); first(r) = toc(t);
    same('8 MB arrays', got, want); clear got;
  end
  for r = 1:3
    t = tic; got = vexa_cellfun(@(x) x + 1, B, 'Workers', 8, 'UniformOutput', false); big(r) = toc(t);
    same('8 MB arrays', got, want); clear got;
  end
  for r = 1:3, t = tic; parcellfun(14, @(x) x * 2, c, 'ChunksPerProc', 8, 'VerboseLevel', 0); p_tiny(r) = toc(t); end
  for r = 1:3, t = tic; parcellfun(4, f, num2cell(1:64), 'VerboseLevel', 0); p_closure(r) = toc(t); end
  for r = 1:3, t = tic; parcellfun(8, @(x) x + 1, B, 'UniformOutput', false, 'VerboseLevel', 0); p_big(r) = toc(t); end
  printf('%-44s vexa %.3f s, parcellfun %.3f s (ratio %.2f, goal 0.5), cellfun %.3f s (ratio %.2f, goal 2)\n', ...
         '20000 tiny items, 14 workers, pool up:', median(tiny), median(p_tiny), median(tiny) / median(p_tiny), ...
         serial, median(tiny) / serial);
  printf('%-44s vexa %.3f s, parcellfun %.3f s (ratio %.2f, goal 0.5)\n', 'a closure over 32 MB, 64 items, 4 workers:', ...
         median(closure), median(p_closure), median(closure) / median(p_closure));
  printf('%-44s first %.3f s, pool up %.3f s, parcellfun %.3f s (ratios %.2f, goal 0.75; %.2f, goal 0.2)\n', ...
         '16 arrays of 8 MB in and out, 8 workers:', median(first), median(big), median(p_big), median(first) / median(p_big), ...
         median(big) / median(p_big));
  vexa_pool_close();
end
same('report');
