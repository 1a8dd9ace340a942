function check(condition, label)
  % Records one test outcome and prints it.
  global vexa_passed vexa_failed
  if isempty(vexa_passed), vexa_passed = 0; vexa_failed = 0; end
  if isequal(condition, true) || (islogical(condition) && ~isempty(condition) && all(condition(:)))
    vexa_passed += 1;
    printf("ok   %s\n", label);
  else
    vexa_failed += 1;
    printf("FAIL %s\n", label);
  end
end
