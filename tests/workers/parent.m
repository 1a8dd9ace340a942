% A worker for the spawn tests, started twice at once. The first to claim the
% folder named by its last argument starts a child of its own right away;
% the other waits three seconds before it joins. Both then serve as serve.m.
crash_dumps_octave_core(false);
addpath(getenv('VEXA_MEX_DIR'));
claim = argv(){end};
[~, msg] = mkdir(claim);
if isempty(msg)
  args = char('--norc', '--no-window-system', '-q', [getenv('VEXA_TEST_DIR') '/workers/serve.m']);
  vexa(300, getenv('VEXA_OCTAVE'), args, 0, '', 1);
else
  pause(3);
end
run([getenv('VEXA_TEST_DIR') '/workers/serve.m']);
