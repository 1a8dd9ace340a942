% Durable jobs over several hosts (the multi-host bed): a runner on another
% host is known by its task in the daemons' list. Killed there, its job runs
% again on the next of its Hosts and finishes; killed once more, it fails
% with vexa:workerDied. The job folder lies where every host sees it.
vexa(201, 3, 0);
check(vexa(105, '', 1) == 0, 'the daemon of the first host starts');
for name = {'VEXA_MEX_DIR', 'VEXA_TEST_DIR', 'VEXA_OCTAVE', 'TMPDIR'}
  vexa(301, name{1});
end
[s, each] = vexa(101, char('vxh2', 'vxh3'));
check(s == 2 && all(each > 0), 'two more hosts join');
jobs = tempname('/var/tmp', 'vexa_batch_jobs_');   % /tmp is each host's own
jf = {'JobFolder', jobs};
function e = entry(name, jf)
  l = vexa_batch_list(jf{:});
  e = l(strcmp({l.Name}, name));
end
function e = wait_runner(name, jf, other_than)
  % The job's runner once it has recorded itself (20 s at most).
  for k = 1:200
    e = entry(name, jf);
    if ~isnan(e.Pid) && e.Pid ~= other_than, return; end
    pause(0.1);
  end
end

vexa_batch(@(x) {gethostname(), slow_square(x, 4)}, 1, 6, 'Name', 'far', 'Hosts', {'vxh2', 'vxh3'}, jf{:});
first = wait_runner('far', jf, NaN);
check(strcmp(first.Host, 'vxh2') && strcmp(first.State, 'running'), ...
      sprintf('the runner starts on the first of its Hosts, and runs while the daemons list it (%s %s)', first.Host, first.State));
kill(first.Pid, 9);
o = vexa_batch_fetch('far', 90, jf{:});
again = entry('far', jf);
check(isequal(o, {{'vxh3', 36}}) && strcmp(again.Host, 'vxh3'), ...
      sprintf('killed on vxh2, the job runs again on vxh3 and finishes there (%s)', again.Host));

vexa_batch(@pause, 0, 60, 'Name', 'twice', 'Hosts', {'vxh2', 'vxh3'}, jf{:});
first = wait_runner('twice', jf, NaN);
kill(first.Pid, 9);
second = wait_runner('twice', jf, first.Pid);
kill(second.Pid, 9);
[~, id] = error_of(@() vexa_batch_fetch('twice', 60, jf{:}));
check(strcmp(id, 'vexa:workerDied') && strcmp(second.Host, 'vxh3'), ...
      sprintf('killed on both hosts, the job fails with vexa:workerDied (%s)', id));

vexa_batch_delete('far', jf{:});
vexa_batch_delete('twice', jf{:});
rmdir(jobs);
check(vexa(104) == 0, 'the virtual machine halts');
done_testing();
