function done_testing()
  % Prints the counts and ends Octave with status 1 when anything failed.
  passed = str2double(['0' getenv('VEXA_PASSED')]);
  failed = str2double(['0' getenv('VEXA_FAILED')]);
  printf("%d passed, %d failed\n", passed, failed);
  exit(failed > 0);
end
