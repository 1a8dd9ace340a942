% Blocks of ranks on the pool, each case in a fresh Octave with a time
% limit: collectives against what they must give, messages between ranks,
% an error in one rank during a barrier, and the next block after it;
% blocks that cannot finish, Ctrl-C, the Timeout, a stopped worker, a
% killed daemon.
vexa(400);
pre = 'vexa_start(); ';
post = ' vexa_pool_close(); vexa(305);';
has = @(out, text) ~isempty(strfind(out, text));

% The collectives on 1 to 5 ranks, roots other than 1, any class, one's own op.
out = octave_child([pre 'ok = true; ' ...
  'for n = 1:5, root = mod(n, n) + 1 + (n > 2); ' ...
  '  r = vexa_spmd(@(x) {vexa_rank(), vexa_size(), vexa_bcast(struct(''r'', vexa_rank()), root), ' ...
  '    vexa_reduce(vexa_rank(), @plus, root), vexa_allreduce(int8(vexa_rank()), @max), ' ...
  '    vexa_gather({vexa_rank(), ''x''}, root), vexa_scatter(num2cell(10 * (1:vexa_size())), root), ' ...
  '    vexa_reduce(sprintf(''%d'', vexa_rank()), @(a, b) [a b]), x}, n, sparse(3)); ' ...
  '  for k = 1:n, v = r{k}; ' ...
  '    ok = ok && v{1} == k && v{2} == n && isequal(v{3}, struct(''r'', root)) && isequal(v{5}, int8(n)) && isequal(v{7}, 10 * k) && isequal(v{9}, sparse(3)); ' ...
  '    ok = ok && isequal(v{4}, merge(k == root, sum(1:n), [])) && isequal(v{8}, merge(k == 1, sprintf(''%d'', 1:n), [])); ' ...
  '    ok = ok && (k ~= root || isequal(v{6}, arrayfun(@(j) {j, ''x''}, 1:n, ''UniformOutput'', false))) && (k == root || isempty(v{6})); ' ...
  '  end; end; printf(''collectives %d\n'', ok);' post], 240);
check_child(has(out, 'collectives 1'), 'bcast, reduce, allreduce, gather, scatter on 1 to 5 ranks, other roots, own op, any class', out);

% Messages between ranks: a ring, and one from any rank.
out = octave_child([pre 'r = vexa_spmd(@spmd_ring, 4, ''v''); ok = true; ' ...
  'for k = 1:4, ok = ok && isequal(r{k}{1}, {''v'', mod(k - 2, 4) + 1}); end; ' ...
  'printf(''ring %d %d\n'', ok, r{1}{2});' post], 120);
check_child(has(out, 'ring 1 4'), 'vexa_rank_send and vexa_rank_recv around a ring, and from any rank', out);

% An error in one rank while the others wait in a barrier: the block ends
% within seconds with the error, its identifier and its rank; the next works.
out = octave_child([pre 'vexa_spmd(@() 1, 4); tic; ' ...
  'try, vexa_spmd(@spmd_fail_rank, 4, 3); catch e, printf(''raised %s | %s | %d\n'', e.identifier, e.message, toc < 15); end; ' ...
  'printf(''next %d\n'', isequal(vexa_spmd(@() vexa_allreduce(1, @plus), 4), {4, 4, 4, 4}));' post], 120);
check_child(has(out, 'raised my:rank | vexa_spmd: rank 3: rank 3 failed on purpose | 1') && has(out, 'next 1'), ...
            'an error in one rank during a barrier ends the block with its identifier and rank; the next block works', out);

% A rank that forges a result in a map's packed form: dropped with a warning,
% its own result kept.
out = octave_child([pre 'warning(''off'', ''backtrace''); r = vexa_spmd(@spmd_forge, 3); ' ...
  'printf(''forged %d %s\n'', isequal(r, {1, 2, 3}), lastwarn());' post], 120);
check_child(has(out, 'forged 1 vexa_spmd: a result'), 'a forged result of a block in a map''s form: dropped with a warning', out);

% A rank whose worker dies: vexa:workerDied, within seconds.
out = octave_child([pre 'tic; try, vexa_spmd(@() [kill_own_worker(vexa_rank(), 2), vexa_barrier_value()], 3); ' ...
  'catch e, printf(''died %s %d\n'', e.identifier, toc < 15); end;' post], 120);
check_child(has(out, 'died vexa:workerDied 1'), 'a rank whose worker dies ends the block with vexa:workerDied', out);

% A series of twelve blocks, one of them run again between the others:
% every block right. Called for effect, a block of a function with no
% outputs runs, and what its ranks print shows.
out = octave_child([pre 'fs = arrayfun(@(j) eval(sprintf(''@(x) x + %d + 0 * vexa_rank()'', j)), 1:12, ''UniformOutput'', false); ok = true; msg = ''''; ' ...
  'for r = 1:2, for j = [1:8 1 9 10 1 11 12], ' ...
  '  try, ok = ok && isequal(vexa_spmd(fs{j}, 2, 1), {1 + j, 1 + j}); catch e, ok = false; msg = e.message; end; ' ...
  'end; end; printf(''series %d %s\n'', ok, msg); ' ...
  'vexa_spmd(@no_output, 2, 5); vexa_spmd(@() disp(10 * vexa_rank()), 2); ' ...
  'try, r = vexa_spmd(@no_output, 2, 6); catch e, printf(''asked %s\n'', e.message); end;' post], 180);
check_child(has(out, 'series 1 ') && numel(strfind(out, 'no output 5')) == 2 && has(out, '10') && has(out, '20') ...
            && has(out, 'called with too many outputs'), ...
            'twelve blocks in a series, one again between: all right; a block of a function with no outputs runs for effect', out);

% Blocks that cannot finish end at once, naming the rank and the
% collective: a rank that returned while another waits for it, ranks in
% different collectives, rounds or roots, ranks whose different
% collectives ended without a wait, and ranks that wait for each other.
% The next block works.
uneven = {
  'early', 'vexa:blockIncomplete', 'vexa_spmd: rank 1: rank 3 returned while rank 1 waits for it in vexa_barrier, collective 1;';
  'skip',  'vexa:blockMismatch',   'vexa_spmd: rank 1: rank 1 is in vexa_barrier, collective 1, but rank 2 sent it a message of vexa_allreduce, collective 1;';
  'kind',  'vexa:blockMismatch',   'vexa_spmd: rank 1: rank 1 is in vexa_reduce (root 1), collective 1, but rank 3 sent it a message of vexa_gather (root 1), collective 1;';
  'root',  'vexa:blockIncomplete', 'vexa_spmd: rank 3: rank 2 returned while rank 3 waits for it in vexa_bcast (root 2), collective 1;';
  'cross', 'vexa:blockMismatch',   'vexa_spmd: rank 1: rank 1 returned, but rank 2 had sent it a message of vexa_gather (root 1), collective 1, which it never took;';
  'from',  'vexa:blockIncomplete', 'vexa_spmd: rank 1: rank 2 returned while rank 1 waits for it in vexa_rank_recv;';
  'any',   'vexa:blockIncomplete', 'vexa_spmd: rank 1: every other rank returned while rank 1 waits in vexa_rank_recv;';
  'cycle', 'vexa:blockMismatch',   'vexa_spmd: the ranks wait for each other: rank 1 waits for rank 2 in vexa_reduce (root 1), collective 1; rank 2 waits for rank 1 in vexa_bcast (root 1), collective 1; call';
};
code = [pre 'vexa_spmd(@() 1, 3); '];
for k = 1:rows(uneven)
  code = [code sprintf(['tic; try, vexa_spmd(@spmd_uneven, 3, ''%s''); printf(''%s none\\n''); ' ...
                        'catch e, printf(''%s %%s %%d | %%s\\n'', e.identifier, toc < 8, e.message); end; '], uneven{k, 1}, uneven{k, 1}, uneven{k, 1})];
end
out = octave_child([code 'printf(''next %d\n'', isequal(vexa_spmd(@() vexa_allreduce(1, @plus), 3), {3, 3, 3}));' post], 120);
for k = 1:rows(uneven)
  check_child(has(out, sprintf('%s %s 1 | %s', uneven{k, :})), sprintf('a block that cannot finish (%s) raises %s at once, naming the rank and the collective', uneven{k, 1:2}), out);
end
check_child(has(out, 'next 1'), 'the block after those works on the same workers', out);

% Ctrl-C during a block whose ranks wait in a barrier for one that
% computes: the call returns within seconds, the waiting ranks' workers
% stay in the pool, the computing one's is killed and dropped, and the
% next map runs.
ready = [tempname() '.ready'];             % made by the computing rank: the block runs
out = interrupted_child([pre 'w = vexa_spmd(@() getpid(), 3);'], sprintf('t0 = tic; vexa_spmd(@spmd_stuck, 3, ''compute %s'')', ready), ...
  ['took = toc(t0); pool = numel(vexa_pool_workers()); gone = spmd_worker_gone(w{3}); ' ...
   'r = vexa_cellfun(@(x) 2 * x, {1, 2, 3}, ''Workers'', 2); ' ...
   'printf(''interrupted %d %d %d %d\n'', took < 13, pool, gone, isequal(r, [2 4 6]));' post], 1, ready);
check_child(has(out, 'interrupted 1 2 1 1'), 'Ctrl-C during a block: its ranks are ended before it returns, the stuck one dropped; the next map runs', out);

% The Timeout of a block, whose last rank stopped its worker (SIGSTOP): the
% block ends with vexa:timeout, the stopped worker is killed and dropped.
out = octave_child([pre 'w = vexa_spmd(@() getpid(), 3); tic; ' ...
  'try, vexa_spmd(@spmd_stuck, 3, ''stop'', ''Timeout'', 2); catch e, printf(''timeout %s %d %d\n'', e.identifier, toc < 9, ' ...
  'strncmp(e.message, ''vexa_spmd: the block ran over its Timeout of 2 s (ranks not returned: 3)'', 70)); end; ' ...
  'printf(''stopped %d %d %d\n'', spmd_worker_gone(w{3}), numel(vexa_pool_workers()), isequal(vexa_spmd(@() vexa_allreduce(1, @plus), 3), {3, 3, 3}));' post], 120);
check_child(has(out, 'timeout vexa:timeout 1 1') && has(out, 'stopped 1 2 1'), ...
            'a block over its Timeout, its last worker stopped: vexa:timeout, the stopped worker killed and dropped', out);

% The daemon killed (SIGKILL) during a block: vexa:noDaemon within about a
% second, in a virtual machine of the child's own.
out = octave_child(['setenv(''PVM_VMID'', sprintf(''spmd_child_%d'', getpid())); ' pre 'vexa_spmd(@() 1, 2); ' ...
  'pvmd = vm_processes(''pvmd''); tic; try, vexa_spmd(@spmd_stuck, 2, sprintf(''kill %d'', pvmd)); ' ...
  'catch e, printf(''lost %s %d %s\n'', e.identifier, toc < 2.5, e.message); end; pause(0.5); ' ...
  'left = [{sprintf(''/tmp/pvmtmp%06d.0'', pvmd), sprintf(''/tmp/pvmd.%d.%s'', getuid(), getenv(''PVM_VMID'')), ' ...
  'sprintf(''/tmp/pvml.%d.%s'', getuid(), getenv(''PVM_VMID''))}, glob(fullfile(getenv(''TEMP''), ''pvmedefconf.*''))'']; ' ...
  'cellfun(@delete, left(cellfun(@(f) exist(f, ''file'') > 0, left)));'], 60);
check_child(has(out, 'lost vexa:noDaemon 1 vexa_spmd: the virtual machine''s daemon is gone'), 'the daemon killed during a block: vexa:noDaemon within about a second', out);

% What a block's ranks say names vexa_spmd: an output no worker can send.
out = octave_child([pre 'try, vexa_spmd(@() containers.Map(), 2); catch e, printf(''named %s | %s\n'', e.identifier, e.message); end;' post], 60);
check_child(~isempty(regexp(out, 'named vexa:sendFailed \| vexa_spmd: rank (\d): the output of rank \1 could not be sent back', 'once')) && ~has(out, 'vexa_cellfun'), ...
            'an output a rank cannot send: vexa:sendFailed, in words of vexa_spmd', out);

% Outside a block this Octave is rank 1 of 1; bad arguments.
check(vexa_rank() == 1 && vexa_size() == 1 && vexa_bcast(5) == 5 && isequal(vexa_gather(2), {2}), 'outside a block: rank 1 of 1');
bad = {@() vexa_spmd(3, 2), @() vexa_spmd(@sin, 0), @() vexa_spmd(@sin, 2.5), @() vexa_bcast(1, 2), @() vexa_reduce(1, 3), ...
       @() vexa_rank_send(1, 2), @() vexa_rank_recv(0), @() vexa_spmd(@sin, 2, 1, 'Timeout', -1), @() vexa_spmd(@sin, 2, 'Timeout', 'x')};
ids = cell(size(bad));
for k = 1:numel(bad)
  try, bad{k}(); ids{k} = 'none'; catch e, ids{k} = e.identifier; end
end
check(all(strcmp(ids, 'vexa:badArgument')), ['SPMD bad arguments: vexa:badArgument each (' strjoin(ids, ', ') ')']);
done_testing();
