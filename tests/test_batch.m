% Durable jobs of vexa_batch: each process in a child octave-cli with a time
% limit. Jobs outlive the Octave that submitted them and the virtual machine
% they ran in; a killed runner is run again once, then the job fails; job
% folders that are not the user's own are refused. The jobs live under this
% run's TEMP and go with it.
jobs = fullfile(getenv('TEMP'), 'jobs');
daemon = sprintf('/tmp/pvmd.%d.%s', getuid(), getenv('PVM_VMID'));
has = @(out, text) ~isempty(strfind(out, text));
function said = child_says(code, seconds)
  [said, st] = octave_child(code, seconds);
  if st != 0, said = [said sprintf('\n(exit %d)', st)]; end
end
% Code that polls until COND holds (at most SECONDS): a job's runner recorded, a task gone.
poll = @(cond, seconds) sprintf('for w_ = 1:%d, if %s, break; end, pause(0.1); end; ', 10 * seconds, cond);
jf = sprintf('''JobFolder'', ''%s''', jobs);
entry = @(name) sprintf('vexa_batch_list(%s)(strcmp({vexa_batch_list(%s).Name}, ''%s''))', jf, jf, name);
pid_of = @(name) [entry(name) '.Pid'];
state_of = @(name) [entry(name) '.State'];

% Submitted by a child that exits: its exit leaves the virtual machine to the
% job; another child lists it running, joins, fetches it, halts once the
% runner left, and lists and fetches it again; a third, in no virtual
% machine, does too.
out = child_says(['vexa_start(); j = vexa_batch(@slow_square, 1, 7, 4, ''Name'', ''sq'', ' jf '); ' ...
                  'printf(''submitted %s %d\n'', j.State, vexa(400) > 0);'], 60);
kept = exist(daemon, 'file') == 2;
check_child(has(out, 'submitted running 1') && kept, 'a child submits a job and exits: the virtual machine stays for it', out);
out = child_says(['l = vexa_batch_list(' jf '); alive = isfolder(sprintf(''/proc/%d'', l.Pid)); ' ...
                  'vexa_start(); joined = numel(vexa_tasks()) == 2; o = vexa_batch_fetch(''sq'', 60, ' jf '); ' ...
                  poll('numel(vexa_tasks()) == 1', 20) 'vexa_halt(); gone = wait_until_gone(); ' ...
                  'l2 = vexa_batch_list(' jf '); o2 = vexa_batch_fetch(''sq'', ' jf '); ' ...
                  'printf(''later %s %d %d %d | %s %d %d %d\n'', l.State, alive, joined, isequal(o, {49}), ' ...
                  'l2.State, isequal(o2, {49}), gone, l2.Finished > l2.Submitted);'], 90);
check_child(has(out, 'later running 1 1 1 | finished 1 1 1'), ...
            'another child lists it running, fetches it, halts; after the halt it lists it finished and fetches it', out);
out = child_says(['l = vexa_batch_list(' jf '); o = vexa_batch_fetch(''sq'', ' jf '); ' ...
                  'printf(''third %s %s %d %d\n'', l.Name, l.State, isequal(o, {49}), exist(''' daemon ''', ''file'')); vexa_batch_delete(''sq'', ' jf ');'], 60);
check_child(has(out, 'third sq finished 1 0'), 'a third child, in no virtual machine, lists and fetches it', out);

% The runner of a machine its submitter left halts it as it ends, when
% nothing else is enrolled.
out = child_says(['vexa_start(); vexa_batch(@slow_square, 1, 3, 4, ''Name'', ''last'', ' jf '); printf(''left\n'');'], 60);
up = exist(daemon, 'file') == 2;
for k = 1:300
  if ~exist(daemon, 'file'), break; end
  pause(0.1);
end
out = [out child_says(['printf(''ended %s\n'', vexa_batch_list(' jf ').State); vexa_batch_delete(''last'', ' jf ');'], 60)];
check_child(has(out, 'left') && up && ~exist(daemon, 'file') && has(out, 'ended finished'), ...
            'the machine stays while the job runs, and its runner halts it as it ends', out);

% A failing job's error with its identifier; a script's workspace; names
% refused or taken; cancel of a running job ends its runner; a fetch that
% times out; delete frees a name.
script = fullfile(getenv('TEMP'), 'batch_script.m');
fid = fopen(script, 'w'); fprintf(fid, 'a = 6;\nb = a * 7;\nc = {''x'', @sin};\n'); fclose(fid);
out = child_says(['vexa_start(); vexa_batch(@() error(''my:id'', ''boom %d'', 7), 1, ''Name'', ''bad'', ' jf '); ' ...
  'try, vexa_batch_fetch(''bad'', 60, ' jf '); printf(''no error\n''); catch e, printf(''failed [%s] %s\n'', e.identifier, e.message); end; ' ...
  'm = cellfun(@(f) bitand(lstat(f).mode, 511), {''' jobs ''', ''' jobs '/bad'', ''' jobs '/bad/job'', ''' jobs '/bad/result''}); ' ...
  'printf(''modes %s\n'', mat2str(m)); ' ...
  'v = {int8(-3), sparse([0 2; 1 0]), true(2), 1 + 2i, single(pi), struct(''a'', {1, ''x''}), {uint64(2^60)}, ''text''}; ' ...
  'vexa_batch(@(varargin) deal(varargin, @(x) x + 1), 2, v{:}, ''Name'', ''kinds'', ' jf '); o = vexa_batch_fetch(''kinds'', 60, ' jf '); ' ...
  'printf(''kinds %d %d\n'', isequal(o{1}, v) && isequal(cellfun(@class, o{1}, ''UniformOutput'', false), cellfun(@class, v, ''UniformOutput'', false)), o{2}(2) == 3); ' ...
  'vexa_batch(''' script ''', ''Name'', ''scr'', ' jf '); o = vexa_batch_fetch(''scr'', 60, ' jf '); w = o{1}; ' ...
  'printf(''script %d %d\n'', isequal(fieldnames(w)'', {''a'', ''b'', ''c''}), w.b == 42 && strcmp(func2str(w.c{2}), ''sin'')); ' ...
  'ids = {}; for n = {''a/b'', ''../x'', '''', ''.x'', ''a b''}, try, vexa_batch(@() 1, 1, ''Name'', n{1}, ' jf '); ids{end+1} = ''none''; ' ...
  'catch e, ids{end+1} = e.identifier; end, end; try, vexa_batch(@() 1, 1, ''Name'', ''bad'', ' jf '); catch e, ids{end+1} = e.identifier; end; ' ...
  'try, vexa_batch_fetch(''a/b'', ' jf '); catch e, ids{end+1} = e.identifier; end; printf(''names %s\n'', strjoin(ids, '' '')); ' ...
  'vexa_batch(@pause, 0, 60, ''Name'', ''long'', ' jf '); ' poll(['~isnan(' pid_of('long') ')'], 20) 'p = ' pid_of('long') '; ' ...
  't = tic; try, vexa_batch_fetch(''long'', 1, ' jf '); catch e, printf(''waited %s %d\n'', e.identifier, toc(t) < 5); end; ' ...
  'vexa_batch_cancel(''long'', ' jf '); ' poll('~isfolder(sprintf(''/proc/%d'', p))', 5) ...
  'try, vexa_batch_fetch(''long'', ' jf '); catch e, printf(''cancelled %s %s %d\n'', e.identifier, ' ...
  state_of('long') ', isfolder(sprintf(''/proc/%d'', p))); end; ' ...
  'for n = {''bad'', ''kinds'', ''scr'', ''long''}, vexa_batch_delete(n{1}, ' jf '); end; printf(''deleted %d\n'', isempty(vexa_batch_list(' jf '))); ' ...
  'vexa_batch(@() 5, 1, ''Name'', ''bad'', ' jf '); printf(''again %d\n'', isequal(vexa_batch_fetch(''bad'', 60, ' jf '), {5})); ' ...
  'vexa_batch_delete(''bad'', ' jf '); vexa_halt(''Force'');'], 150);
check_child(has(out, 'failed [my:id] boom 7'), 'a failing job raises its own error and identifier at the fetch', out);
check_child(has(out, 'modes [448 448 384 384]'), 'the job folder and each job''s are private (0700), its files too (0600)', out);
check_child(has(out, 'kinds 1 1'), 'outputs and arguments of many classes (integers, sparse, logical, complex, structures, cells, handles) come back as they were', out);
check_child(has(out, 'script 1 1'), 'a script''s job gives its workspace as a structure, a function handle in it too', out);
check_child(has(out, ['names' repmat(' vexa:badArgument', 1, 5) ' vexa:nameTaken vexa:badArgument']), ...
            'names with / or .., empty, hidden or with blanks are refused, and so is one in use', out);
check_child(has(out, 'waited vexa:timeout 1'), 'a fetch of a running job raises vexa:timeout after its time', out);
check_child(has(out, 'cancelled vexa:cancelled cancelled 0'), 'cancel marks a running job cancelled and ends its runner', out);
check_child(has(out, 'deleted 1') && has(out, 'again 1'), 'delete removes jobs, and a deleted name is free again', out);
delete(script);

% A runner killed mid-run (SIGKILL by its recorded pid) is run again and
% finishes; killed twice, the job fails with vexa:workerDied.
out = child_says(['vexa_start(); vexa_batch(@slow_square, 1, 5, 5, ''Name'', ''k1'', ' jf '); ' ...
  poll(['~isnan(' pid_of('k1') ')'], 20) 'p1 = ' pid_of('k1') '; kill(p1, 9); o = vexa_batch_fetch(''k1'', 90, ' jf '); ' ...
  'printf(''rerun %d %d\n'', isequal(o, {25}), ' pid_of('k1') ' != p1); ' ...
  'vexa_batch(@slow_square, 1, 5, 60, ''Name'', ''k2'', ' jf '); ' poll(['~isnan(' pid_of('k2') ')'], 20) ...
  'p1 = ' pid_of('k2') '; kill(p1, 9); ' poll(['~any(isnan(' pid_of('k2') ')) && ' pid_of('k2') ' != p1'], 40) ...
  'p2 = ' pid_of('k2') '; kill(p2, 9); try, vexa_batch_fetch(''k2'', 60, ' jf '); printf(''no error\n''); ' ...
  'catch e, printf(''died %s %d %s\n'', e.identifier, p2 != p1, ' state_of('k2') '); end; ' ...
  'vexa_batch_delete(''k1'', ' jf '); vexa_batch_delete(''k2'', ' jf '); vexa_halt(''Force'');'], 180);
check_child(has(out, 'rerun 1 1'), 'a job whose runner is killed mid-run runs again and finishes', out);
check_child(has(out, 'died vexa:workerDied 1 failed'), 'killed again, it fails with vexa:workerDied', out);

% Ctrl-C ends a fetch's wait; Octave goes on.
said = interrupted_child(['vexa_start(); vexa_batch(@pause, 0, 60, ''Name'', ''ic'', ' jf '); t = tic;'], ...
                         ['vexa_batch_fetch(''ic'', 50, ' jf ');'], ...
                         ['printf(''after %d\n'', toc(t) < 30); vexa_batch_delete(''ic'', ' jf '); vexa_halt(''Force''); exit(0);']);
check_child(has(said, 'after 1'), 'Ctrl-C ends the wait of vexa_batch_fetch and Octave goes on', said);

% Job folders refused before anything is read: another user's, one others
% may write to, a link, and in a job a planted link, a file that is no job's
% and a damaged record.
bad = fullfile(getenv('TEMP'), 'refused');
mkdir(bad);
setup = {'mkdir(d); system([''chown nobody '' d]);', 'belongs to another user';
         'mkdir(d); chmod_(d, ''0777'');', 'may be written by others';
         'mkdir([d ''.real'']); symlink([d ''.real''], d);', 'symbolic link';
         'mkdir([d ''/j'']); symlink(''/etc/passwd'', [d ''/j/result'']);', 'symbolic link';
         'mkdir([d ''/j'']); fclose(fopen([d ''/j/evil.m''], ''w''));', 'not a job''s';
         'mkdir([d ''/j'']); fid = fopen([d ''/j/job''], ''w''); fputs(fid, ''junk''); fclose(fid);', 'no record of a job';
         'mkdir([d ''/j'']); system([''chown nobody '' d ''/j'']);', 'belongs to another user'};
if getuid() ~= 0, setup = setup(2:end - 1, :); printf('  (not root: the cases of another user''s folder are left out)\n'); end
code = 'chmod_ = @(f, m) system(sprintf(''chmod %s "%s"'', m, f)); ';
for k = 1:rows(setup)
  code = [code sprintf(['d = ''%s/%d''; %s try, vexa_batch_list(''JobFolder'', d); printf(''case %d none\\n''); ' ...
                        'catch e, printf(''case %d %%s %%d\\n'', e.identifier, ~isempty(strfind(e.message, ''%s''))); end; '], ...
                       bad, k, setup{k, 1}, k, k, strrep(setup{k, 2}, '''', ''''''))];
end
code = [code sprintf('try, vexa_batch(@() 1, 1, ''Name'', ''x'', ''JobFolder'', ''%s/3''); catch e, printf(''submit %%s %%d\\n'', e.identifier, exist(''%s'', ''file'')); end; ', bad, daemon)];
% A half-written file (a crash before its rename) is no job's record: the job is
% as it was. The runner refuses to run at the prompt, also told a job's folder.
code = [code sprintf(['d = ''%s/half''; mkdir([d ''/j'']); fid = fopen([d ''/j/.new.0123456789abcdef''], ''w''); fputs(fid, ''Octave-1-L''); fclose(fid); ' ...
                      'l = vexa_batch_list(''JobFolder'', d); printf(''half %%s %%s\\n'', l.Name, l.State); ids = {}; ' ...
                      'try, vexa_batch_runner(); catch e, ids{end+1} = e.identifier; end; setenv(''VEXA_BATCH_JOB'', [d ''/j'']); setenv(''VEXA_BATCH_TRY'', ''1''); ' ...
                      'try, vexa_batch_runner(); catch e, ids{end+1} = e.identifier; end; printf(''runner %%s %%d\\n'', strjoin(ids, '' ''), numel(readdir([d ''/j''])));'], bad)];
out = child_says(code, 60);
cases = arrayfun(@(k) sprintf('case %d vexa:jobFolder 1', k), 1:rows(setup), 'UniformOutput', false);
check_child(all(cellfun(@(c) has(out, c), cases)), ...
            'another user''s folder, one others may write to, a link, a planted link, a stranger''s file and a damaged record are refused', out);
check_child(has(out, 'submit vexa:jobFolder 0'), 'a job is not submitted into a refused folder, nor a virtual machine started', out);
check_child(has(out, 'half j queued'), 'a half-written file in a job''s folder is not read as a record', out);
check_child(has(out, 'runner vexa:badArgument vexa:badArgument 3'), 'vexa_batch_runner refuses to run when it was not started as a runner, and writes nothing', out);
confirm_recursive_rmdir(false, 'local');
rmdir(bad, 's');

left = dir(jobs);
check(numel(left) == 2, sprintf('no job folder left behind (%d)', numel(left) - 2));
rmdir(jobs);
conf = fullfile(getenv('TEMP'), ['pvmedefconf.' user_name()]);
if exist(conf, 'file'), delete(conf); end
done_testing();
