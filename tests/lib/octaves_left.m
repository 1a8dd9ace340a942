function n = octaves_left(seconds)
  % Waits up to SECONDS until no octave-cli of this virtual machine (by
  % PVM_VMID) runs but this one; the count left then.
  waited = tic;
  while toc(waited) < seconds && ~isempty(vm_processes('octave-cli'))
    pause(0.1);
  end
  n = numel(vm_processes('octave-cli'));
end
