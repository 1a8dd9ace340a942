% What a checkpoint costs a map: the same calls with and without
% 'Checkpoint' (each run on a new file), 20000 tiny items (goal: at most 1.5
% times) and 280 items of 10 ms (goal: within 5%), medians of five, the
% pool up; the results held against cellfun's.
addpath(fullfile(getenv('VEXA_BUILD_DIR'), 'mex'), fullfile(fileparts(fileparts(mfilename('fullpath'))), 'tests', 'lib'));
vexa_start();
rows = {
  '20000 tiny items', @(v) v * 2, num2cell(1:20000), 1.5;
  '280 items of 10 ms', @(v) slow_square(v, 0.01), num2cell(1:280), 1.05;
};
file = fullfile(getenv('TEMP'), 'bench.ckpt');
printf('%-24s %12s %16s %8s %8s\n', 'checkpoint cost (s)', 'without', 'with Checkpoint', 'ratio', 'goal');
for k = 1:size(rows, 1)
  [what, fun, items, goal] = rows{k, :};
  want = cellfun(fun, items);
  r = vexa_cellfun(fun, items, 'Workers', 14);        % the pool up, the item time measured
  t = zeros(2, 5);
  same = true;
  for j = 1:5
    tic; r = vexa_cellfun(fun, items, 'Workers', 14); t(1, j) = toc;
    tic; c = vexa_cellfun(fun, items, 'Workers', 14, 'Checkpoint', file); t(2, j) = toc;
    delete(file);
    same = same && isequal(r, want) && isequal(c, want);
  end
  m = median(t, 2);
  printf('%-24s %12.4f %16.4f %8.2f %8.2f%s\n', what, m(1), m(2), m(2) / m(1), goal, merge(same, '', '  RESULTS DIFFER'));
end
vexa_pool_close();
