% A program that is no worker: it joins the virtual machine and sends
% results to the task VEXA_FORGE_TO in the default context and in the first
% sixteen others, then leaves.
crash_dumps_octave_core(false);  % ended by a halt: no workspace file where it started
addpath(getenv('VEXA_MEX_DIR'));
vexa(201, 3, 0);
to = str2double(getenv('VEXA_FORGE_TO'));
for c = [0 262144 + (1:16)]
  vexa(112, c);
  vexa(2000, to, 7103, struct('call', 1, 'ids', 1, 'out', {{666}}, 'err', {{[]}}, 'txt', ''));
end
vexa(305);
