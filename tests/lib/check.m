function check(condition, label)
  % Records one test outcome and prints it. The counts live in the
  % environment so that tests may run `clear all`.
  ok = isequal(condition, true) || (islogical(condition) && ~isempty(condition) && all(condition(:)));
  name = {'VEXA_FAILED', 'VEXA_PASSED'}{ok + 1};
  setenv(name, num2str(str2double(['0' getenv(name)]) + 1));
  printf("%s %s\n", {'FAIL', 'ok  '}{ok + 1}, label);
end
