function gone = spmd_worker_gone(pid)
  % Whether the process PID has ended (gone, or a zombie not yet reaped).
  file = sprintf('/proc/%d/stat', pid);
  gone = ~exist(file, 'file');
  if ~gone
    stat = fileread(file);
    gone = stat(find(stat == ')', 1, 'last') + 2) == 'Z';
  end
end
