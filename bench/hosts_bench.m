% Across the hosts of a bed (bench/run_bench.sh BUILD hosts [N]), run on its
% first host: adding the hosts; starting a task on every host with
% vexa_spawn, and the pool's first call with a worker on every host (which
% first asks, over the remote shell, which hosts have a daemon); and
% vexa_mcast of 1e5 doubles to a task on every host, over the default route,
% handed on by the tasks (Relay) and with direct routes chosen, beside code
% 806 (the library's multicast, which the daemons hand on). Medians of 5
% after one.
1;
function lib_mcast(tids, x)
  vexa(600, 0); vexa(706, x, ''); vexa(806, tids, 1);
end
function direct_mcast(tids, x)
  route = vexa_option('Route', 'RouteDirect');
  vexa_mcast(tids, 1, x);
  vexa_option('Route', route);
end
addpath(getenv('VEXA_MEX_DIR'));
here = fileparts(mfilename('fullpath'));
addpath(here);                       % mcast_sink.m
nbed = str2double(getenv('VEXA_BED_HOSTS'));
names = arrayfun(@(k) sprintf('vxh%d', k), 1:nbed, 'UniformOutput', false);
vexa_start();
vexa(301, 'VEXA_MEX_DIR');           % a daemon started over a remote shell has the login's environment
t = tic; s = vexa(101, char(names{2:end})); added = toc(t);
printf('%d hosts, remote shell %s: %d added in %.2f s\n', nbed, getenv('VEXA_BED_SHELL'), s, added);
row = @(what, text) printf('%-68s %s\n', what, text);
t = tic; sinks = vexa_spawn(nbed, 'mcast_sink', 'Hosts', names); spawn = toc(t);
row(sprintf('vexa_spawn, a task on each of %d hosts:', nbed), sprintf('%.2f s (goal 2), on %d hosts', spawn, ...
    numel(unique(arrayfun(@(t) vexa(406, t), sinks)))));
x = rand(1e5, 1);
ways = {'vexa_mcast', @() vexa_mcast(sinks, 1, x); 'vexa_mcast (Relay)', @() vexa_mcast(sinks, 1, x, 'Relay', true); ...
        'vexa_mcast (RouteDirect)', @() direct_mcast(sinks, x); '806', @() lib_mcast(sinks, x)};
for w = 1:rows(ways)
  for r = 1:6
    t = tic;
    ways{w, 2}();
    for k = 1:numel(sinks), vexa_recv(-1, 3); end
    times(r) = toc(t);
  end
  row(sprintf('%s of 1e5 doubles to %d hosts, first / then:', ways{w, 1}, nbed), ...
      sprintf('%.3f / %.3f s%s', times(1), median(times(2:end)), merge(w < 4, ' (goal 0.3)', '')));
end
vexa_mcast(sinks, 2, 0);
t = tic;
got = vexa_cellfun(@(x) gethostname(), num2cell(1:nbed), 'Workers', nbed, 'UniformOutput', false);
first = toc(t);
t = tic; vexa_cellfun(@(x) gethostname(), num2cell(1:nbed), 'Workers', nbed, 'UniformOutput', false); up = toc(t);
row(sprintf('the pool''s first call, a worker on each of %d hosts:', nbed), sprintf('%.2f s, on %d hosts', first, numel(unique(got))));
row('the same call, pool up:', sprintf('%.2f s', up));
vexa_pool_close();
vexa_halt('Force');
