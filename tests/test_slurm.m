% vexa on a SLURM cluster: the bed's hosts are SLURM nodes (slurmctld on
% vxh1) with no ssh between them. This script runs on vxh1 as a user who
% submits jobs; every job gets a PVM_VMID of its own, and whatever runs
% under it is looked for on every node (the bed's hosts share one process
% table) once the job is over.
root = getenv('VEXA_ROOT');
setenv('OCTAVE_PATH', getenv('VEXA_MEX_DIR'));   % the jobs' Octaves find vexa there
octave = getenv('VEXA_OCTAVE');

% Waits (bounded) until job ID has left the queue.
function gone = job_gone(id, seconds)
  gone = false;
  for k = 1:seconds * 2
    [~, out] = system(sprintf('squeue -h -j %d 2>/dev/null', id));
    if isempty(strtrim(out)), gone = true; return; end
    pause(0.5);
  end
end

% What runs under a virtual machine's id, on any node.
function pids = left_of(vmid)
  saved = getenv('PVM_VMID');
  setenv('PVM_VMID', vmid);
  pids = vm_processes('');
  setenv('PVM_VMID', saved);
end

function id = submit(args)
  [status, out] = system(['sbatch --parsable ' args ' 2>&1 </dev/null']);
  id = str2double(strtok(strtrim(out), ';'));
  if status ~= 0 || isnan(id)
    error('sbatch failed: %s', out);
  end
end

% The job script of the cluster guide, as a user submits it: 4 nodes, 2
% tasks a node, no host file.
out_file = '/tmp/vexa_slurm_job.out';
here = pwd();
cd(fullfile(root, 'examples'));               % where the job script and its map are
id = submit(sprintf('-o %s vexa_slurm_job.sh', out_file));
cd(here);
ended = job_gone(id, 300);
text = '';
if exist(out_file, 'file'), text = fileread(out_file); delete(out_file); end
check(ended && ~isempty(strfind(text, 'hosts: vxh1 vxh2 vxh3 vxh4')), ...
      sprintf('sbatch of the job script: the virtual machine is the job''s 4 nodes\n%s', text));
check(~isempty(strfind(text, 'workers: 8, on vxh1 vxh2 vxh3 vxh4')) && ~isempty(strfind(text, sprintf('sum of squares: %d', sum((1:64).^2)))), ...
      '8 workers (2 a node, as the job''s tasks), the map''s results right');
check(isempty(left_of(sprintf('vexa_job_%d', id))), 'nothing of the job is left on any node');

% salloc, then vexa_start inside: the allocation's nodes, the srun
% launcher (no ssh here), files that only the first node has.
only = '/tmp/vexa_only';                      % vxh1's own /tmp: no other node sees it
mkdir(only);
fid = fopen(fullfile(only, 'only_here.m'), 'w'); fprintf(fid, 'function y = only_here(x)\ny = {gethostname(), x * 7};\nend\n'); fclose(fid);
fid = fopen(fullfile(only, 'only_target.m'), 'w');
fprintf(fid, 'function only_target()\nvexa_send(vexa_parent(), 5, [gethostname() '' '' fileread(file_in_loadpath(''only_data.txt''))]);\nend\n'); fclose(fid);
fid = fopen(fullfile(only, 'only_data.txt'), 'w'); fprintf(fid, 'data from vxh1'); fclose(fid);
inner = fullfile(only, 'inner.m');
fid = fopen(inner, 'w');
fprintf(fid, '%s\n', ...
  'old = sprintf(''/tmp/vexa_srun_%s_%d.sh'', getenv(''SLURM_JOB_ID''), getuid()); victim = ''/tmp/vexa_only/victim''; fid = fopen(victim, ''w''); fprintf(fid, ''keep''); fclose(fid); symlink(victim, old);', ...
  'addpath(''/tmp/vexa_only''); vexa_start(); h = sort({vexa_hosts().name});', ...
  'printf(''hosts %s launcher %d\n'', strjoin(h, '',''), ~isempty(strfind(getenv(''PVM_RSH''), ''vexa_srun'')));', ...
  'st = lstat(getenv(''PVM_RSH'')); printf(''launcher mode %o own %d victim %s\n'', bitand(st.mode, 511), st.uid == geteuid(), fileread(victim)); unlink(old);', ...
  'r = vexa_cellfun(@only_here, num2cell(1:12), ''UniformOutput'', false);', ...
  'on = unique(cellfun(@(c) c{1}, r, ''UniformOutput'', false));', ...
  'printf(''own file %d workers %d on %s\n'', isequal(cellfun(@(c) c{2}, r), 7 * (1:12)), numel(vexa_pool_workers()), strjoin(on, '',''));', ...
  'd = vexa_cellfun(@(k) [gethostname() '' '' fileread(file_in_loadpath(''only_data.txt''))], {1, 2, 3}, ''Hosts'', {''vxh2'', ''vxh3''}, ''UniformOutput'', false, ''AttachedFiles'', {''/tmp/vexa_only/only_data.txt''});', ...
  'printf(''attached %d\n'', all(cellfun(@(s) any(strcmp(strtok(s), {''vxh2'', ''vxh3''})) && ~isempty(strfind(s, ''data from vxh1'')), d)));', ...
  'f = vexa_fetch(vexa_parfeval(@(x) only_here(x), 1, 3, ''AttachedFiles'', {''/tmp/vexa_only/only_here.m''}));', ...
  'b = vexa_spmd(@() only_here(vexa_rank()), 4, ''AttachedFiles'', {''/tmp/vexa_only/only_here.m''});', ...
  'printf(''future %d spmd %d\n'', f{2} == 21, isequal(cellfun(@(c) c{2}, b), 7 * (1:4)));', ...
  'try, vexa_spawn(1, ''only_target'', ''Hosts'', {''vxh2''}); printf(''spawn started\n''); catch e, printf(''far error [%s] %s\n'', e.identifier, e.message); end', ...
  't = vexa_spawn(1, ''only_target'', ''Hosts'', {''vxh3''}, ''AttachedFiles'', {''/tmp/vexa_only/only_data.txt''});', ...
  '[v, ~, s] = vexa_recv(t, 5, 60); printf(''spawned says [%s]\n'', v);', ...
  'hide = @(how) system(sprintf(''"%s/multihost/rsh.sh" vxh4 "%s"'', getenv(''VEXA_TEST_DIR''), how));', ...
  'hide(sprintf(''mount --bind /tmp %s'', getenv(''VEXA_MEX_DIR'')));', ...
  'try, vexa_spawn(1, ''vexa_cellfun_worker'', ''Hosts'', {''vxh4''}); printf(''nopkg started\n''); catch e, printf(''nopkg [%s] %s\n'', e.identifier, e.message); end', ...
  'before = numel(vexa_tasks()); try, vexa_spawn(2, ''vexa_cellfun_worker'', ''Hosts'', {''vxh2'', ''vxh4''}); printf(''two started\n''); catch e, printf(''two [%s] %s\n'', e.identifier, e.message); end', ...
  'pause(1); printf(''left after two %d\n'', numel(vexa_tasks()) - before);', ...
  'hide(sprintf(''umount %s'', getenv(''VEXA_MEX_DIR'')));', ...
  'vexa_pool_close(); vexa_halt();');
fclose(fid);
vmid = sprintf('vexa_salloc_%d', getpid());
[~, out] = system(sprintf('PVM_VMID=%s timeout -k 5 300 salloc -N4 --ntasks-per-node=1 -w vxh1,vxh2,vxh3,vxh4 "%s" --norc -q "%s" 2>&1', ...
                          vmid, octave, inner));
check(~isempty(strfind(out, 'hosts vxh1,vxh2,vxh3,vxh4 launcher 1')), ...
      sprintf('salloc, then vexa_start inside: the allocation''s nodes, started through srun\n%s', out));
check(~isempty(strfind(out, 'launcher mode 700 own 1 victim keep')), ...
      'the srun launcher is a new private file (0700), and a link planted at its former name is not followed');
check(~isempty(strfind(out, 'own file 1 workers 4 on vxh1,vxh2,vxh3,vxh4')), ...
      'a named function only the first node has: its file goes to the others by itself; 1 worker a task');
check(~isempty(strfind(out, 'attached 1')), 'AttachedFiles of vexa_cellfun: a data file reaches the other nodes');
check(~isempty(strfind(out, 'future 1 spmd 1')), 'AttachedFiles of vexa_parfeval and vexa_spmd');
check(~isempty(regexp(out, 'far error \[vexa:spawnFailed\] [^\n]*''only_target'' is no function or script[^\n]*\(on vxh2\)', 'once')), ...
      'a worker that cannot start on another node: its own error in the caller''s vexa:spawnFailed');
check(~isempty(regexp(out, 'nopkg \[vexa:spawnFailed\] [^\n]*on vxh4[^\n]*does that host have Octave', 'once')), ...
      'a node without the package: the caller''s vexa:spawnFailed names the node and what to check');
check(~isempty(regexp(out, 'two \[vexa:spawnFailed\] [^\n]*on vxh4[^\n]*does that host have Octave', 'once')) && ~isempty(strfind(out, 'left after two 0')), ...
      'two hosts started at once, one without the package: that node named, the other''s worker ended too');
check(~isempty(strfind(out, 'spawned says [vxh3 data from vxh1]')), ...
      'AttachedFiles of vexa_spawn: the target and its data reach the node before it starts');
check(isempty(left_of(vmid)) && isempty(glob('/tmp/vexa_srun_*')), 'nothing of the allocation is left on any node, nor its srun launcher');

% scancel in the middle of a map: every daemon and worker of the job ends,
% on every node.
long = fullfile(only, 'long_map.m');
fid = fopen(long, 'w');
% (ended by scancel: no workspace file where the job started, the test's folder)
fprintf(fid, '%s\n', 'crash_dumps_octave_core(false); vexa_start(); vexa_cellfun(@(x) pause(2), num2cell(1:400));');
fclose(fid);
vmid = sprintf('vexa_cancel_%d', getpid());
out_file = '/tmp/vexa_slurm_cancel.out';
id = submit(sprintf('-N4 --ntasks-per-node=2 -o %s --export=ALL,PVM_VMID=%s --wrap "%s --norc -q %s"', out_file, vmid, octave, long));
busy = false;
for k = 1:240
  busy = numel(left_of(vmid)) >= 12;      % daemons and workers up on the nodes
  if busy, break; end
  pause(0.5);
end
pause(3);                                 % items running
system(sprintf('scancel %d', id));
ended = job_gone(id, 120);
for k = 1:120
  left = left_of(vmid);
  if isempty(left), break; end
  pause(0.5);
end
check(busy && ended && isempty(left), sprintf('scancel in the middle of a map: no daemon or worker is left on any node (%d left)', numel(left)));
if exist(out_file, 'file'), delete(out_file); end
confirm_recursive_rmdir(false);
rmdir(only, 's');
done_testing();
