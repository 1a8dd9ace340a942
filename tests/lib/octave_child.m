function [out, status] = octave_child(code, seconds)
  % Runs Octave code in a fresh octave-cli and returns what it printed. The
  % child is killed after SECONDS (default 300), so a hang fails the test
  % (status 124) instead of stopping the suite.
  if nargin < 2, seconds = 300; end
  file = [tempname() '.m'];
  fid = fopen(file, 'w');
  fprintf(fid, "crash_dumps_octave_core(false);\naddpath('%s', '%s');\n%s\n", [getenv('VEXA_TEST_DIR') '/lib'], getenv('VEXA_MEX_DIR'), code);
  fclose(fid);
  [status, out] = system(sprintf('timeout -k 5 %d "%s" --norc --no-window-system -q "%s" 2>&1', ...
                                 seconds, getenv('VEXA_OCTAVE'), file));
  delete(file);
end
