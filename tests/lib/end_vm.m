function n = end_vm(vmid)
  % Ends what a child left of its own virtual machine VMID, should it have
  % failed midway: every process carrying that PVM_VMID, by its pid, and the
  % daemon's address and log files. The count of processes that were left.
  own = getenv('PVM_VMID');
  setenv('PVM_VMID', vmid);
  pids = vm_processes('');
  setenv('PVM_VMID', own);
  for p = pids
    kill(p, 9);
  end
  for f = {sprintf('/tmp/pvmd.%d.%s', getuid(), vmid), sprintf('/tmp/pvml.%d.%s', getuid(), vmid)}
    if exist(f{1}, 'file'), delete(f{1}); end
  end
  n = numel(pids);
end
