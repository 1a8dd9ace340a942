% Worker of vexa_example: computes shares until the master says stop.
crash_dumps_octave_core(false);  % a halt ends workers with SIGTERM: no core file in $HOME
addpath(getenv('VEXA_MEX_DIR'));
addpath(fileparts(mfilename('fullpath')));
tags = struct('share', 10, 'result', 11, 'failed', 12, 'stop', 99);
master = vexa(401);
while true
  buf = vexa(801, master, -1);
  if buf <= 0, break; end
  [~, ~, tag] = vexa(606, buf);
  if tag == tags.stop, break; end
  [share, ~, s] = vexa(707);
  vexa(600, 0);
  try
    if s ~= 0, error('could not unpack the share (status %d)', s); end
    t = tic;
    hits = vexa_example_share(share);
    vexa(706, struct('id', share.id, 'hits', hits, 'samples', share.samples, 'seconds', toc(t)), 'result');
    vexa(800, master, tags.result);
  catch err
    vexa(600, 0);
    vexa(706, err.message, 'error');
    vexa(800, master, tags.failed);
  end
end
vexa(305);
exit(0);
