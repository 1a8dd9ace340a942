% A task that never joins: 306 waits out its deadline, says so once, marks it -25.
vexa(400);
vexa(201, 3, 0);
tic;
out = evalc('[n, tids] = vexa(306, ''/bin/sleep'', ''300'', 0, '''', 1);');
t = toc;
check(n == 1, 'the status stays the number started');
check(isequal(tids, -25), 'the task that never joined becomes -25');
check(strcmp(out, sprintf('pvme_spawn: timeout after 120 seconds\n')), 'the timeout line, once, with 120');
check(t >= 120 && t < 125, sprintf('the first pass at least 121 clock seconds after the start ends it (%.1f s)', t));
[~, ntask, listed, ~, ~, ~, names] = vexa(405, 0);
for k = find(~cellfun(@isempty, strfind(cellstr(names), 'sleep')))'
  vexa(304, listed(k));
end
done_testing();
