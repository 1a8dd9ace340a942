function pids = vm_processes(name)
  % Process ids of this run's virtual machine (found by PVM_VMID) whose
  % command name is `name` ('' for all), this Octave excluded.
  pids = [];
  me = getpid();
  want = ['PVM_VMID=' getenv('PVM_VMID')];
  % readdir, not dir: dir stats every entry, and warns of processes that end meanwhile.
  for d = readdir('/proc')'
    pid = str2double(d{1});
    if isnan(pid) || pid == me, continue; end
    fid = fopen(sprintf('/proc/%d/environ', pid), 'r');
    if fid < 0, continue; end
    env = fread(fid, Inf, 'char=>char')';
    fclose(fid);
    if isempty(env) || ~any(strcmp(strsplit(env, char(0)), want)), continue; end
    fid = fopen(sprintf('/proc/%d/comm', pid), 'r');
    if fid < 0, continue; end
    comm = strtrim(fgetl(fid));
    fclose(fid);
    if isempty(name) || strcmp(comm, name)
      pids(end + 1) = pid;
    end
  end
end
