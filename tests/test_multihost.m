% A virtual machine of several hosts (network namespaces on one machine),
% the others started through the remote shell: ssh, as on a cluster, where
% sshd can run here (the last host then refuses every login), else the
% namespace shell. vxh5 is added later, while work runs.
vexa(201, 3, 0);
octave = getenv('VEXA_OCTAVE');
nbed = str2double(getenv('VEXA_BED_HOSTS'));
over_ssh = strcmp(getenv('VEXA_BED_SHELL'), 'ssh');
printf('remote shell: %s, %d hosts\n', getenv('VEXA_BED_SHELL'), nbed);
all_hosts = arrayfun(@(k) sprintf('vxh%d', k), 1:nbed, 'UniformOutput', false);
refusing = {};
if over_ssh, refusing = all_hosts(end); end
later = all_hosts(5:min(5, nbed));
first = setdiff(all_hosts(2:end), [later refusing]);
hosts = all_hosts(1:4);
check(vexa(105, '', 1) == 0, 'the daemon of the first host starts');
% A daemon started over ssh has the login's environment, not this one: the
% workers get what they need through exported variables, as on a cluster.
for name = {'VEXA_MEX_DIR', 'VEXA_TEST_DIR', 'VEXA_OCTAVE', 'TMPDIR'}
  vexa(301, name{1});
end
% A host line a shell would read as a command never reaches the remote
% shell: unchecked, this one made its file on vxh2 and joined as a host.
marker = fullfile(getenv('VEXA_BED'), 'injected');
[~, id] = error_of(@() vexa(101, sprintf('vx$(touch${IFS}%s) ip=vxh2', marker)));
pause(1);
[~, nhost] = vexa(404);
check(strcmp(id, 'vexa:badArgument') && ~exist(marker, 'file') && nhost == 1, ...
      '101 refuses a host whose name would run a command on the other host');
if exist(marker, 'file'), delete(marker); end   % (the bed's folder must be empty to go)
[s, results] = vexa(101, char([first refusing]{:}));
check(s == numel(first) && all(results(1:numel(first)) > 0), sprintf('101 adds %d hosts through the remote shell', numel(first)));
if over_ssh
  check(results(end) < 0, sprintf('a host that refuses the login: 101 gives its error (%d) and adds the others', results(end)));
end
[s, nhost, narch, htids, names, archs] = vexa(404);
check(s == 0 && nhost == numel(first) + 1 && narch == 1 && isequal(sort(cellstr(names))', sort(['vxh1' first])), ...
      '404 lists the hosts by name');
check(all(strcmp(cellstr(archs), 'LINUX64')), 'and their architecture');

% A worker on every host (PvmTaskHost, where = the host's name).
w = zeros(1, 4);
for k = 1:4
  [n, w(k)] = vexa(306, octave, worker_args('serve'), 1, hosts{k}, 1);
  host_of = htids(strcmp(cellstr(names), hosts{k}));
  check(n == 1 && w(k) > 0 && vexa(406, w(k)) == host_of, ['a worker joins on ' hosts{k}]);
end
check(strcmp(ask_worker(w(3), 'gethostname()'), 'vxh3'), 'the worker on vxh3 runs there');

% Arrays of every kind between tasks on different hosts.
c = 3;
values = {sparse([1 0 2; 0 0 3]), struct('cell', {{1, 'two', {3}}}), @(x) x + c, int16([-1 2]), single(1 + 2i)};
for k = 2:4
  for v = 1:numel(values)
    vexa(600, 0); vexa(706, values{v}, 'v'); vexa(800, w(k), 2);
    vexa(809, w(k), 2, 30, 0);
    [got, name, s] = vexa(707);
    ok(v) = s == 0 && same_array(values{v}, got);
  end
  check(all(ok), ['every kind of array comes back equal from ' hosts{k}]);
end
% A large array from vexa_send (in fragments of its own size) reaches each
% host whole, in both encodings that use them, and comes back.
big = reshape(1:3e5, 300, 1000) / 7;
for k = 2:4
  for enc = {'default', 'raw'}
    vexa_send(w(k), 2, big, 'Encoding', enc{1});
    vexa(809, w(k), 2, 30, 0);
    [got, ~, s] = vexa(707);
    check(s == 0 && isequal(got, big), sprintf('a 2.4 MB vexa_send, %s encoding, to %s and back', enc{1}, hosts{k}));
  end
end
vexa(600, 0); vexa(706, @(x) x * c, 'f'); vexa(800, w(4), 2); vexa(809, w(4), 2, 30, 0);
f = vexa(707);
check(f(2) == 6, 'a function handle from another host still works');

% A multicast reaches a task on every host.
vexa(600, 0); vexa(702, int32(5), 1, 1);
check(vexa(806, w, 1) == 0, '806 to the four workers');
from = echo_sources(4, 1, 20);
check(isequal(sort(from), sort(w)), 'each host''s worker got it');

% The mailbox is seen from every host.
vexa(600, 0); vexa(706, 42, 'answer');
check(vexa(901, 'vexa_multihost', vexa(602), 0) >= 0, '901 on the first host');
for k = 2:4
  got = ask_worker(w(k), '[vexa(902, ''vexa_multihost'', 0, 0) > 0, vexa(707)]');
  check(isequal(got, [1 42]), ['902 on ' hosts{k} ' reads it']);
end

% vexa_cellfun across three hosts, one of them deleted mid-map (by a second
% Octave on this host after a second): every result arrives, and right.
opts = {'Workers', 6, 'Hosts', hosts(2:4), 'ChunkSize', 2};
check(isequal(vexa_cellfun(@(x) x + 1, num2cell(1:12), opts{:}), 2:13), 'vexa_cellfun spreads its workers over three hosts');
pool = vexa_pool_workers();
host3 = htids(strcmp(cellstr(names), 'vxh3'));
check(any(arrayfun(@(t) vexa(406, t), pool) == host3), 'some of its workers run on vxh3');
system(sprintf(['(sleep 1; "%s" --norc --no-window-system -q --eval "addpath(''%s''); vexa(201, 3, 0); vexa(102, ''vxh3''); vexa(305);") ' ...
                '>/dev/null 2>&1 &'], octave, getenv('VEXA_MEX_DIR')));
if ~isempty(later)
  system(sprintf(['(sleep 2; "%s" --norc --no-window-system -q --eval "addpath(''%s''); vexa(201, 3, 0); vexa(101, ''%s''); vexa(305);") ' ...
                  '>/dev/null 2>&1 &'], octave, getenv('VEXA_MEX_DIR'), later{1}));
end
r = vexa_cellfun(@slow_square, num2cell(1:240), num2cell(0.1 * ones(1, 240)), opts{:});
want = nhost - 1 + numel(later);
for k = 1:100
  [~, now_hosts, ~, ~, now_names] = vexa(404);
  if now_hosts == want, break; end
  pause(0.1);
end
check(isequal(r, (1:240).^2) && now_hosts == want, 'a host deleted mid-map: every result is there and right');
if ~isempty(later)
  [~, ~, ~, now_tids, now_names] = vexa(404);
  r = vexa_cellfun(@(x) gethostname(), {1, 2}, 'Workers', 2, 'Hosts', later, 'UniformOutput', false);
  check(any(strcmp(cellstr(now_names), later{1})) && all(strcmp(r, later{1})), [later{1} ', added while work ran, takes new workers']);
  vexa_pool_close();
end
pool = vexa_pool_workers();
check(~any(arrayfun(@(t) vexa(406, t), pool) == host3), 'and no worker of the pool is left on the lost host');
vexa_pool_close();

% An SPMD block whose ranks the virtual machine places over its hosts: its
% collectives give what they give on one host.
r = vexa_spmd(@() {gethostname(), vexa_allreduce(vexa_rank(), @plus), vexa_gather(vexa_rank() * 10), ...
                   vexa_bcast(vexa_rank() + 100, 2)}, 6);
on = unique(cellfun(@(x) x{1}, r, 'UniformOutput', false));
check(numel(on) >= 2 && all(cellfun(@(x) x{2} == 21 && x{4} == 102, r)) && isequal(r{1}{3}, num2cell(10 * (1:6))), ...
      sprintf('an SPMD block with ranks on %d hosts (%s): its collectives are right', numel(on), strjoin(on, ', ')));
vexa_pool_close();

% A host whose daemon is killed (SIGKILL) while its workers compute. The
% daemons give such a host up only minutes later; with a Timeout the map
% moves the lost items to the other host at once and starts no worker on the
% dead one (a spawn there would wait those minutes), and the notification
% reaches the master in the end.
dying = first{end};
if numel(first) >= 3 && ~ismember(dying, hosts)
  dying_tid = htids(strcmp(cellstr(names), dying));
  opts = {'Workers', 4, 'Hosts', {'vxh2', dying}, 'Timeout', 5};
  vexa_cellfun(@(x) x, num2cell(1:4), opts{:});        % the workers are up before the kill
  pool = vexa_pool_workers();
  check(sum(arrayfun(@(t) vexa(406, t), pool) == dying_tid) == 2, ['two of the workers run on ' dying]);
  vexa(501, 2, 62, 1, dying_tid);   % PvmHostDelete
  system(sprintf('(sleep 2; kill -KILL %d) &', bed_pvmd(dying)));
  r = vexa_cellfun(@slow_square, num2cell(1:60), num2cell(0.2 * ones(1, 60)), opts{:});
  [~, ~, ~, listed] = vexa(404);
  check(isequal(r, (1:60).^2) && isempty(bed_pvmd(dying)), ...
        ['the daemon of ' dying ' killed mid-map: every result is there and right']);
  check(any(listed == dying_tid), 'without waiting for the daemons to give the host up');
  pool = vexa_pool_workers();
  check(~any(arrayfun(@(t) vexa(406, t), pool) == dying_tid), 'no worker of the pool is left on the dead host');
  % The host stays suspect in the next call over the same hosts: no worker
  % runs there (a spawn there would wait minutes), and the call says so.
  % (No Timeout: until the daemons give the host up, the master daemon's
  % traffic is slow, with the word to leave sent to the left workers queued.)
  lastwarn('');
  r = vexa_cellfun(@(x) 3 * x, num2cell(1:8), opts{1:4});
  [msg, id] = lastwarn();
  pool = vexa_pool_workers();
  check(isequal(r, 3 * (1:8)) && strcmp(id, 'vexa:hostSuspect') && ~isempty(strfind(msg, dying)) ...
        && ~any(arrayfun(@(t) vexa(406, t), pool) == dying_tid), ...
        ['the next map over the same hosts runs none of its items on ' dying ', with a warning naming it']);
  % A new pool, in another Octave that knows nothing of the host yet, over
  % a host list with the dead host in it: its workers start on the live host
  % only and the map runs there, with a warning naming the dead host while
  % the daemons still list it. (While something still waits for the dead
  % host, as here, the master daemon's traffic to the live one is slow, and
  % the daemons may give the host up before the map is done: then the map
  % has nothing to warn of.)
  [out, st] = octave_child(['warning(''off'', ''backtrace''); r = vexa_cellfun(@(x) 5 * x, num2cell(1:8), ' ...
    '''Workers'', 4, ''Hosts'', {''vxh2'', ''' dying '''}); [msg, id] = lastwarn(); ' ...
    'on = unique(arrayfun(@(t) vexa(406, t), vexa_pool_workers())); ' ...
    sprintf(['printf(''fresh %%d %%d %%d\\n'', isequal(r, 5 * (1:8)), ~any(on == %d), ' ...
             '(strcmp(id, ''vexa:hostSuspect'') && ~isempty(strfind(msg, ''%s''))) || ~any(strcmp({vexa_hosts().name}, ''%s''))); '], ...
            dying_tid, dying, dying) ...
    'vexa_pool_close();'], 280);
  fresh = st == 0 && ~isempty(strfind(out, 'fresh 1 1 1'));
  check(fresh, ['a first pool over a host list holding the dead ' dying ': the map runs on the live host only, with a warning while the host is listed' ...
                merge(fresh, '', [': ' out])]);
  told = vexa(809, -1, 62, 300, 0) > 0;
  gone_host = 0;
  if told, [~, gone_host] = vexa(705, 1, 1); end
  [~, ~, ~, listed] = vexa(404);
  check(gone_host == dying_tid && ~any(listed == dying_tid), 'the notification of the dead host reaches the master, and the host is gone');
  check(isequal(vexa_cellfun(@(x) 2 * x, {1, 2, 3}, 'Hosts', {'vxh2'}), [2 4 6]), 'the remaining host goes on');
  vexa_pool_close();
  want = want - 1;
end

% Deleting a host while its worker is idle: the master is told.
host4 = htids(strcmp(cellstr(names), 'vxh4'));
vexa(501, 2, 60, 1, host4);       % PvmHostDelete
vexa(501, 1, 61, 1, w(4));        % PvmTaskExit
[s, r] = vexa(102, 'vxh4');
check(s == 1 && r == 0, '102 deletes the fourth host');
told = vexa(809, -1, 60, 20, 0) > 0 || vexa(809, -1, 61, 20, 0) > 0;
check(told, 'the host-delete or task-exit notification arrives');
[~, left] = vexa(404);
check(left == want - 1, 'one host fewer is left');

% A daemon killed on a host where nothing runs and nothing waits: a new
% pool in another Octave over a host list holding it starts its workers on
% the live host at once (the remote shell finds no daemon there, so nothing
% is sent to it and the master's traffic stays quick), with a warning
% naming it. The daemons still list the host; the halt below ends them.
[~, ~, ~, htids_now, names_now] = vexa(404);
quiet = 'vxh6';
if any(strcmp(cellstr(names_now), quiet))
  system(sprintf('kill -KILL %d', bed_pvmd(quiet)));
  [out, st] = octave_child(['warning(''off'', ''backtrace''); r = vexa_cellfun(@(x) 7 * x, num2cell(1:8), ' ...
    '''Workers'', 4, ''Hosts'', {''vxh2'', ''' quiet '''}); [msg, id] = lastwarn(); ' ...
    'on = unique(arrayfun(@(t) vexa(406, t), vexa_pool_workers())); ' ...
    sprintf('printf(''quick %%d %%s %%d %%d\\n'', isequal(r, 7 * (1:8)), id, ~isempty(strfind(msg, ''%s'')), ~any(on == %d)); ', ...
            quiet, htids_now(strcmp(cellstr(names_now), quiet))) ...
    'vexa_pool_close();'], 60);
  quick = st == 0 && ~isempty(strfind(out, 'quick 1 vexa:hostSuspect 1 1'));
  check(quick, ['a first pool over a host list holding ' quiet ', whose daemon was killed idle: the map runs at once on the live host, with a warning' ...
                merge(quick, '', [': ' out])]);
end

% Halting from the first host ends every daemon and task on all of them.
check(vexa(104) == 0, '104 from the first host');
for k = 1:100
  left = [vm_processes('pvmd') vm_processes('octave-cli')];
  if isempty(left), break; end
  pause(0.1);
end
check(isempty(left), 'no daemon or task is left on any host');

% 105 with the block flag waits for its host file's hosts; a host whose
% remote shell never answers keeps it waiting, until Ctrl-C ends the wait.
% The daemon runs on (it is still adding), this Octave is its member, and the
% temporary host file is gone.
slow = fullfile(tempdir(), 'slow_rsh.sh');
fid = fopen(slow, 'w'); fprintf(fid, '#!/bin/sh\nexec sleep 30\n'); fclose(fid);
system(sprintf('chmod +x "%s"', slow));
out = interrupted_child(sprintf('setenv(''PVM_RSH'', ''%s''); vexa(201, 3, 0);', slow), ...
                        'vexa(105, char(''* sp=1000'', ''vxh2''), 1)', ...
                        ['printf(''member=%d hosts=%d files=%d\n'', vexa(107), vexa(404), ' ...
                         'numel(glob(fullfile(tempdir(), ''pvmehosts*'')))); printf(''halt=%d\n'', vexa(104));']);
check(~isempty(strfind(out, 'member=1 hosts=0 files=0')) && ~isempty(strfind(out, 'halt=0')), ...
      'Ctrl-C ends 105''s wait for a host whose remote shell never answers; the daemon it started runs and halts');
delete(slow);
done_testing();
