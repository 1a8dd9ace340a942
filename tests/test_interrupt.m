% Ctrl-C during every kind of wait: the wait ends, the session runs its next
% command, stays a member of the virtual machine, keeps its signal mask, and
% still receives the messages that arrive later.
vexa(400);
setup = ['sigblk = @() regexp(fileread(''/proc/self/status''), ''SigBlk:\s*(\w+)'', ''tokens''){1}{1}; ' ...
         'me = vexa(400); vexa(201, 3, 0); mask = sigblk(); files = numel(dir(tempdir()));'];
after = ['printf(''member=%d mask=%d\n'', vexa(107), strcmp(mask, sigblk())); ' ...
         'vexa(600, 0); vexa(700, 7, 1, 1); vexa(800, me, 5); b = vexa(809, me, 5, 10, 0); ' ...
         '[s, x] = vexa(703, 1, 1); printf(''later=%g\n'', x); ' ...
         'pause(0.5); [~, ~, ~, ~, ~, ~, names] = vexa(405, 0); ' ...
         'printf(''sleepers=%d files=%d\n'', sum(strncmp(cellstr(names), ''/bin/sleep'', 10)), numel(dir(tempdir())) - files);'];
% Workers slow to join: a folder on the path whose PKG_ADD, in a worker,
% takes ten seconds.
slow_start = tempname(); mkdir(slow_start);
fid = fopen(fullfile(slow_start, 'PKG_ADD'), 'w');
fprintf(fid, 'if (! isempty (getenv ("VEXA_WORKER_PATH"))), pause (10); end\n'); fclose(fid);
waits = {
  '801 from a task that never sends', 'vexa(801, -1, 4242)';
  '809 with a ten-minute limit', 'vexa(809, -1, 4242, 600, 0)';
  '306 of a task that never joins', 'vexa(306, ''/bin/sleep'', ''60'', 0, '''', 1)';
  '2003 of tasks that never join, two shares', '[~, ~, ~, ~, hn] = vexa(404); h = strtrim(hn(1, :)); vexa(2003, ''/bin/sleep'', ''60'', char(h, h), [1 2])';
  '902 waiting for a mailbox entry', 'vexa(902, ''vexa_never_put'', 0, 32)';
  '902 waiting, with a receive buffer before', 'vexa(600, 0); vexa(700, 1, 1, 1); vexa(800, me, 6); vexa(801, me, 6); vexa(902, ''vexa_never_put'', 0, 32)';
  '2001 without a limit', 'vexa(2001, -1, 4242)';
  '2002 without a limit', 'vexa(2002, -1, 4242, 10)';
  'vexa_recv without a limit (2005)', 'addpath(getenv(''VEXA_MEX_DIR'')); vexa_recv(-1, 4242)';
  'vexa_fetch of a future that runs for ten minutes', 'addpath(getenv(''VEXA_MEX_DIR'')); vexa_start(); f = vexa_parfeval(@pause, 0, 600); vexa_fetch(f)';
  'vexa_cellfun of an item that runs for ten minutes', 'addpath(getenv(''VEXA_MEX_DIR'')); vexa_start(); vexa_cellfun(@pause, {600})';
  'vexa_cellfun whose workers are still starting', ['addpath(getenv(''VEXA_MEX_DIR'')); vexa_start(); addpath(''' slow_start ''', ''-end''); vexa_cellfun(@(x) x, {1, 2}, ''Workers'', 2)'];
};
for k = 1:rows(waits)
  [label, wait] = waits{k, :};
  out = interrupted_child(setup, wait, after);
  check(~isempty(strfind(out, 'member=1 mask=1')) && ~isempty(strfind(out, 'later=7')) ...
        && ~isempty(strfind(out, 'sleepers=0 files=0')), ['Ctrl-C ends the wait: ' label]);
end
confirm_recursive_rmdir(false, 'local'); rmdir(slow_start, 's');
% Ctrl-C in a map whose workers are busy with its items: the workers are
% ended and replaced, so the next map is quick (it would wait ten minutes
% for them).
out = interrupted_child(['addpath(getenv(''VEXA_MEX_DIR'')); vexa_start(); opts = {''Workers'', 2}; ' ...
                         'vexa_cellfun(@(x) x, {1, 2}, opts{:}); w = vexa_pool_workers();'], ...
                        'vexa_cellfun(@pause, {600, 600}, opts{:})', ...
                        ['t = tic; r = vexa_cellfun(@(x) x, {1, 2}, opts{:}); ' ...
                         'printf(''next %d %d %.0f\n'', isequal(r, [1 2]), ~any(ismember(w, [vexa_tasks().tid])), toc(t));']);
next = regexp(out, 'next 1 1 (\d+)', 'tokens', 'once');
check(~isempty(next) && str2double(next{1}) < 10, 'Ctrl-C in a map: the workers busy with its items are ended, the next map quick');
if isempty(next), printf('  the child printed:\n%s\n', out); end
% Other signals the interpreter records are no interrupt: a child of this
% Octave that ends during a wait (SIGCHLD) leaves the wait to its end.
child = popen('sleep 0.3', 'r');
err = '';
try
  b = vexa(809, -1, 4242, 1, 0);
catch e
  err = e.message;
end
pclose(child);
check(isempty(err) && b == 0, 'a child ending during 809 does not interrupt it');
done_testing();
