function gone = wait_until_gone()
  % Waits until no daemon answers for this run's virtual machine.
  file = sprintf('/tmp/pvmd.%d.%s', getuid(), getenv('PVM_VMID'));
  for k = 1:200
    if ~exist(file, 'file'), gone = true; return; end
    pause(0.05);
  end
  gone = false;
end
