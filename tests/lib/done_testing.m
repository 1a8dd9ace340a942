function done_testing()
  % Prints the counts and ends Octave with status 1 when anything failed.
  global vexa_passed vexa_failed
  if isempty(vexa_passed), vexa_passed = 0; vexa_failed = 0; end
  printf("%d passed, %d failed\n", vexa_passed, vexa_failed);
  exit(vexa_failed > 0);
end
