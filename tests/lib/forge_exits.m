% A program that is no worker: it joins the virtual machine and sends the
% task VEXA_FORGE_TO exit reports (tag 7190, one int each, as the daemon's
% are) naming the tasks in VEXA_FORGE_TIDS, in the default context and in
% the first sixteen others, then leaves.
crash_dumps_octave_core(false);
addpath(getenv('VEXA_MEX_DIR'));
vexa(201, 3, 0);
to = str2double(getenv('VEXA_FORGE_TO'));
for c = [0 262144 + (1:16)]
  vexa(112, c);
  for t = str2num(getenv('VEXA_FORGE_TIDS'))
    vexa(600, 0);
    vexa(702, t, 1, 1);
    vexa(800, to, 7190);
  end
end
vexa(305);
