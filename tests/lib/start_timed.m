% A new program of the virtual machine (PVM_VMID as inherited): vexa_start
% timed, then the virtual machine halted.
crash_dumps_octave_core(false);
addpath(getenv('VEXA_MEX_DIR'));
t = tic;
vexa_start();
printf('new program started %.1f\n', toc(t));
vexa_halt();
