1;  % a script, not a function file
% The persistent variable store.
function keep_value()
  kept = [1 2 3; 4 5 6];
  varvault('close', 'kept');
end
function v = fetch_value()
  varvault('open', 'kept');
  v = kept;
end

out = evalc('varvault()');
check(strcmp(out, sprintf('maximum number of persistent variables: 7\ncurrent number of persistent variables: 0\n')), 'listing of an empty store');
varvault('open', 'never');
check(isequal(never, []) && isa(never, 'double'), 'open of a name never stored gives an empty double');
varvault('close', 'never');
check(~mislocked('varvault'), 'close of that empty value stores nothing');

keep_value();
check(isequal(fetch_value(), [1 2 3; 4 5 6]) && mislocked('varvault'), 'a value closed in one function opens in another');
clear all; clear functions; clear mex;
varvault('open', 'kept');
check(isequal(kept, [1 2 3; 4 5 6]), 'the value survives clear all, functions and mex');

nd = reshape(1:24, 2, 3, 4);
varvault('close', 'nd'); clear nd; varvault('open', 'nd');
check(isequal(nd, reshape(1:24, 2, 12)), 'an N-d value comes back as rows by the product of the rest');
z = [1+2i 3-4i];
varvault('close', 'z'); clear z; varvault('open', 'z');
check(isequal(z, [1 3]), 'a complex value keeps its real part');
big = 1:100; varvault('close', 'big');
big = 1:10; varvault('close', 'big');
out = evalc('varvault()');
check(~isempty(strfind(out, sprintf('..big.. \t 1 10 \t 100'))), 'capacity stays 100 after storing 10');
clear big; varvault('open', 'big');
check(isequal(big, 1:10), 'the smaller value reads back');

names = {'v4', 'v5', 'v6'};
for k = 1:3, eval(sprintf('%s = %d;', names{k}, k)); varvault('close', names{k}); end
v8 = 8;
try, varvault('close', 'v8'); msg = ''; catch err, msg = err.message; end
check(strcmp(msg, "varvault: Can't make variable persistent. Maximum number reached."), 'the eighth name is refused');
kept = 99; varvault('close', 'kept'); clear kept; varvault('open', 'kept');
check(kept == 99, 'an existing name still updates while the store is full');
out = evalc('varvault()');
check(~isempty(strfind(out, 'current number of persistent variables: 7')), 'the listing counts seven');

for k = 1:3, eval(sprintf('%s = [];', names{k})); varvault('close', names{k}); end
out = evalc('varvault()');
check(~isempty(strfind(out, 'current number of persistent variables: 4')) && isempty(strfind(out, '..v4..')), 'an empty value frees its slot');
out = evalc('varvault(''clear'', ''ignored'')');
check(isempty(out) && ~mislocked('varvault'), 'clear empties the store and unlocks');
check(isempty(evalc('varvault(''clear'')')), 'clear of an empty store prints nothing');
x = 5; varvault('close', 'x'); x = []; varvault('close', 'x');
check(~mislocked('varvault'), 'removing the last value unlocks');

% Refusals.
cases = {
  {'Open', 'x'}, "First input argument contains unknown operation mode.";
  {'closed', 'x'}, "First input argument doesn't contain a valid operation mode.";
  {5, 'x'}, "First input argument doesn't contain a valid operation mode.";
  {'open', repmat('a', 1, 64)}, "Second input argument isn't a variable name.";
  {'open', 7}, "Second input argument isn't a variable name.";
  {'open'}, "Second input argument isn't a variable name.";
  {'close', 'nosuchvariable'}, "Variable to make persistent does not exist.";
};
for k = 1:rows(cases)
  [args, text] = cases{k, :};
  check(strcmp(error_of(@() varvault(args{:})), ['varvault: ' text]), sprintf('refused: %s', disp(args)(1:end-1)));
end
s = 'text'; i8 = int8([1 2]); c = {1}; sp = sparse(1);
for name = {'s', 'i8', 'c', 'sp'}
  try, varvault('close', name{1}); msg = ''; catch err, msg = err.message; end
  check(~isempty(strfind(msg, 'full double matrix')) && ~mislocked('varvault'), ['a value that is not full double data is refused: ' name{1}]);
end
a63 = repmat('a', 1, 63);
eval([a63 ' = 1;']); varvault('close', a63);
check(mislocked('varvault'), 'a 63-character name is accepted');
varvault('clear');

% The exit warning, in a child Octave.
out = octave_child('a = [1 2]; varvault(''close'', ''a''); b = 3; varvault(''close'', ''b'');');
expect = sprintf(['persistentAtExit(): persistent.mex is cleared from Matlab in an unexpected way.\n' ...
                  'The following persistent variables are getting lost:\nmaximum number of persistent variables: 7\n' ...
                  'current number of persistent variables: 2\n[0] ..a.. \t 1 2 \t 2\n[1] ..b.. \t 1 1 \t 1\n']);
check(~isempty(strfind(out, expect)), 'exit while holding values prints the warning and the list');
out = octave_child('a = 1; varvault(''close'', ''a''); varvault(''clear'');');
check(isempty(strfind(out, 'persistentAtExit')), 'nothing is printed when the store was emptied first');
done_testing();
