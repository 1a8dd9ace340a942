% Soak worker: checks each array it gets against the sender's seed and
% answers with a verdict and an array of its own.
crash_dumps_octave_core(false);  % a halt ends workers with SIGTERM: no core file in $HOME
addpath(getenv('VEXA_MEX_DIR'), [getenv('VEXA_TEST_DIR') '/lib']);
parent = vexa(401);
first_kb = 0;
while true
  buf = vexa(801, parent, -1);
  if buf <= 0, break; end
  [~, ~, tag] = vexa(606, buf);
  if tag == 99
    vexa(600, 0); vexa(706, [first_kb resident_kb()], 'rss'); vexa(800, parent, 98);
    break;
  end
  [value, name, s] = vexa(707);
  seed = str2double(name);
  match = s == 0 && same_array(value, soak_value(seed));
  if first_kb == 0, first_kb = resident_kb(); end
  reply = seed + 1e6;
  vexa(600, mod(seed, 3));
  vexa(706, match, 'match');
  vexa(706, soak_value(reply), num2str(reply));
  vexa(800, parent, 21);
end
vexa(305);
exit(0);
