% inputpoll and purgevar.
check(inputpoll() == 0 && inputpoll(1, 'x', {}) == 0, 'inputpoll answers 0 with and without inputs');
for k = 1:3, r(k) = inputpoll(); end
check(isequal(r, [0 0 0]), 'inputpoll answers 0 every time');

setenv('VEXA_PURGE_ME', 'value');
purgevar('VEXA_PURGE_ME');
check(isempty(getenv('VEXA_PURGE_ME')), 'a removed variable is gone from getenv');
[~, out] = system('env');
check(isempty(strfind(out, 'VEXA_PURGE_ME')), 'a child started afterwards does not have it, not even empty');
purgevar('VEXA_NEVER_SET_HERE');
check(true, 'removing an unset variable raises nothing');
cases = {
  @() purgevar(), 'One input argument is required.';
  @() purgevar('A', 'B'), 'One input argument is required.';
  @() evalin('base', 'x = purgevar(''A'');'), 'None output argument is accepted.';
  @() purgevar(''), 'input argument must be a single string';
  @() purgevar(['AB'; 'CD']), 'input argument must be a single string';
  @() purgevar(5), 'input argument must be a single string';
};
for k = 1:rows(cases)
  check(strcmp(error_of(cases{k, 1}), ['purgevar: ' cases{k, 2}]), ['purgevar refuses: ' cases{k, 2}]);
end
check(strcmp(error_of(@() evalin('base', '[x, y] = purgevar(''A'', ''B'');')), 'purgevar: One input argument is required.'), 'two inputs and an output: the count is reported first');
done_testing();
