function out = killed_child(code, seconds)
  % Runs Octave code in a child octave-cli and ends it with SIGKILL after
  % SECONDS, by the pid recorded when it started; what it printed until then.
  dir = tempname(); mkdir(dir);
  file = fullfile(dir, 'code.m');
  fid = fopen(file, 'w');
  fprintf(fid, "crash_dumps_octave_core(false);\naddpath('%s', '%s');\n%s\n", [getenv('VEXA_TEST_DIR') '/lib'], getenv('VEXA_MEX_DIR'), code);
  fclose(fid);
  script = sprintf(['cd "%s" && { "%s" --norc --no-window-system -q code.m > out 2>&1 & pid=$!; ' ...
                    'sleep %g; kill -KILL $pid; wait $pid; }; cat out'], dir, getenv('VEXA_OCTAVE'), seconds);
  [~, out] = system(['bash -c ''' strrep(script, '''', '''\''''') '''']);
  confirm_recursive_rmdir(false, 'local');
  rmdir(dir, 's');
end
