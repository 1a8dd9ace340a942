function [out, status] = octave_child(code)
  % Runs Octave code in a fresh octave-cli and returns what it printed.
  file = [tempname() '.m'];
  fid = fopen(file, 'w');
  fprintf(fid, "crash_dumps_octave_core(false);\naddpath('%s', '%s');\n%s\n", [getenv('VEXA_TEST_DIR') '/lib'], getenv('VEXA_MEX_DIR'), code);
  fclose(fid);
  [status, out] = system(sprintf('"%s" --norc --no-window-system -q "%s" 2>&1', getenv('VEXA_OCTAVE'), file));
  delete(file);
end
