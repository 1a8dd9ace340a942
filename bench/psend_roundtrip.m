% The same round trips with the Octave parallel package's psend/precv, for
% comparison (run by psend_bench.sh, as an unprivileged user: its server refuses root).
pkg load parallel
server = '/usr/libexec/octave-pserver';
system(sprintf('%s --octave-binary=%s --no-auth >/dev/null 2>&1', server, fullfile(OCTAVE_HOME(), 'bin', 'octave-cli')));
pause(1);
conns = pconnect({'localhost'}, struct('use_tls', false));
reval('while true, x = precv(sockets(1)); psend(x, sockets(1)); end', conns(2));
for count = [1e6 1]
  x = rand(count, 1);
  reps = 10 + 10 * (count == 1);
  t = zeros(1, reps + 1);
  for r = 1:reps + 1
    tic; psend(x, conns(2)); y = precv(conns(2)); t(r) = toc;
  end
  printf('%-34s %10.3f ms\n', sprintf('psend/precv, %g doubles', count), mean(t(2:end)) * 1000);
end
pclose(conns);
