% Several tasks exchanging random arrays in both directions for a bounded time.
vexa(400);
vexa(201, 3, 0);
seconds = str2double(['0' getenv('VEXA_SOAK_SECONDS')]);
if seconds == 0, seconds = 110; end
w = spawn_workers('soak', 3);
messages = 0; bytes = 0; mismatches = 0; seed = 0;
first_kb = 0;
t0 = tic;
while toc(t0) < seconds
  for k = 1:numel(w)
    seed += 1;
    vexa(600, mod(seed, 3));
    value = soak_value(seed);
    vexa(706, value, num2str(seed));
    vexa(800, w(k), 20);
  end
  for k = 1:numel(w)
    buf = vexa(809, -1, 21, 60, 0);
    if buf <= 0, mismatches += 1; continue; end
    [~, b] = vexa(606, buf);
    [match, ~, s1] = vexa(707);
    [value, name, s2] = vexa(707);
    ok = s1 == 0 && s2 == 0 && isequal(match, true) && same_array(value, soak_value(str2double(name)));
    mismatches += ~ok;
    messages += 2; bytes += 2 * b;
  end
  if first_kb == 0 && messages >= 60, first_kb = resident_kb(); end
end
last_kb = resident_kb();
rss = zeros(numel(w), 2);
for k = 1:numel(w)
  vexa(600, 0); vexa(800, w(k), 99);
  vexa(809, w(k), 98, 30, 0);
  rss(k, :) = vexa(707);
end
printf('soak: %d messages, %.1f MB, %d mismatches in %.0f s\n', messages, bytes / 2^20, mismatches, toc(t0));
printf('soak: resident kB of the master %d -> %d; workers %s\n', first_kb, last_kb, mat2str(rss));
check(messages > 0 && mismatches == 0, 'every message arrived as sent');
check(last_kb < first_kb + 300000 && all(rss(:, 2) < rss(:, 1) + 300000), 'memory stays flat');
done_testing();
