% Durable maps: a checkpoint keeps each item's outcome as it comes, a caller
% killed mid-map loses at most its last second, the same call run again
% computes only the rest and gives cellfun's result; files of another call,
% torn or changed are handled; the retries of an item are the caller's choice.
1;
function v = textread_ints(file)
  v = [];
  if exist(file, 'file'), v = sscanf(fileread(file), '%d'); end
end

function b = read_bytes(file)
  fid = fopen(file, 'r'); b = fread(fid, Inf, 'uint8=>uint8'); fclose(fid);
end

function write_bytes(file, b)
  fid = fopen(file, 'w'); fwrite(fid, b, 'uint8'); fclose(fid);
end

addpath(getenv('VEXA_MEX_DIR'));
vexa_start();
tmp = getenv('TEMP');
file = fullfile(tmp, 'squares.ckpt');
log = fullfile(tmp, 'ran.log');
ran = @() textread_ints(log);
call_with = @(f) sprintf(['r = vexa_cellfun(@(k) note_item(k, ''%s'', 0.1), num2cell(1:120), ''Workers'', 3, ' ...
                          '''ChunkSize'', 1, ''Checkpoint'', ''%s'');'], log, f);
call = call_with(file);

% Killed mid-map, then run again: only what the file lacks is computed.
out = killed_child([call ' disp(''finished'');'], 3);
first = unique(ran());
check(isempty(strfind(out, 'finished')) && numel(first) > 5 && numel(first) < 120, 'the first caller is killed in the middle of its map');
info = vexa_checkpoint_info(file);
check(info.Items == 120 && info.Kept > 0 && info.Missing > 0 && info.Failed == 0 && info.Kept + info.Missing == 120, ...
      sprintf('the checkpoint keeps what came before the kill (%d kept, %d missing)', info.Kept, info.Missing));
% 3 workers, 0.1 s an item: 30 results a second, 3 more in their hands.
check(numel(first) - info.Kept <= 45, sprintf('at most about the last second of results was lost (%d of %d)', numel(first) - info.Kept, numel(first)));
delete(log);
out = octave_child([call ' printf(''same=%d\n'', isequal(r, (1:120).^2));'], 120);
again = ran();
check_child(~isempty(strfind(out, 'same=1')), 'the same call run again gives cellfun''s result', out);
check(numel(again) == info.Missing && numel(unique(again)) == info.Missing, ...
      sprintf('and computes each missing item once, no kept one (%d run, %d missing)', numel(again), info.Missing));
delete(log);

% A complete file: the same call returns its result at once, starting no worker.
vexa_pool_close();
eval(call);
check(isequal(r, (1:120).^2) && isempty(vexa_pool_workers()) && ~exist(log, 'file'), 'a complete checkpoint is read back with no worker');

% Another call's file, a changed file and one that is no checkpoint are refused and left as they were.
before = read_bytes(file);
[msg, id] = error_of(@() vexa_cellfun(@(k) k^3, num2cell(1:120), 'Checkpoint', file));
check(strcmp(id, 'vexa:checkpointMismatch') && ~isempty(strfind(msg, file)) && isequal(read_bytes(file), before), ...
      'a checkpoint of another function: vexa:checkpointMismatch, the file unchanged');
[~, id] = error_of(@() vexa_cellfun(@(k) note_item(k, log, 0.1), num2cell(1:121), 'Checkpoint', file));
check(strcmp(id, 'vexa:checkpointMismatch'), 'and of other inputs');
changed = before; changed(60) = bitxor(changed(60), 1);
other = fullfile(tmp, 'changed.ckpt'); write_bytes(other, changed);
id = '';
try
  eval(call_with(other));
catch e
  id = e.identifier;
end
check(strcmp(id, 'vexa:checkpointCorrupt') && isequal(read_bytes(other), changed) && ~exist(log, 'file'), ...
      'a changed record refuses the file before anything runs, and leaves it');
changed = before; changed(37:40) = typecast(int32(100000), 'uint8');   % the first record's length word
write_bytes(other, changed);
[~, id] = error_of(@() vexa_checkpoint_info(other));
check(strcmp(id, 'vexa:checkpointCorrupt') && isequal(read_bytes(other), changed), ...
      'a changed length word refuses the file (no record is taken for torn), and leaves it');
[~, st] = system(sprintf('stat -c %%a "%s"', file));
check(strcmp(strtrim(st), '600'), 'a new checkpoint is the user''s alone (0600)');
write_bytes(other, before);
system(sprintf('chown nobody "%s"', other));
[msg, id] = error_of(@() vexa_checkpoint_info(other));
check(strcmp(id, 'vexa:checkpointFile') && ~isempty(strfind(msg, other)), 'a checkpoint of another user is refused');
delete(other);
write_bytes(other, before);
system(sprintf('chmod 666 "%s"', other));
[~, id] = error_of(@() vexa_checkpoint_info(other));
check(strcmp(id, 'vexa:checkpointFile'), 'and so is one others may write');
delete(other);
write_bytes(other, uint8('a file of the user''s own, not a checkpoint'));
[~, id] = error_of(@() vexa_checkpoint_info(other));
check(strcmp(id, 'vexa:checkpointCorrupt'), 'a file that is no checkpoint is refused');

% A record torn at the end by a crash is dropped, and its items run again.
write_bytes(other, before(1:end - 5));
eval(call_with(other));
check(isequal(r, (1:120).^2) && numel(ran()) >= 1 && numel(ran()) < 120, 'a torn last record is dropped and only its items run again');
delete(log); delete(other);

% Errors are outcomes too: the handler's value again, the item not rerun.
handler = @(e, varargin) -e.index;
for pass = 1:2
  r = vexa_cellfun(@(k) note_item(k, log, 0) + error_if(k == 3), num2cell(1:5), ...
                   'ErrorHandler', handler, 'Workers', 2, 'Checkpoint', other);
  check(isequal(r, [1 4 -3 16 25]), sprintf('run %d: a failed item has the handler''s value', pass));
end
check(numel(ran()) == 5, sprintf('a kept error is not computed again (%d items ran in the two calls)', numel(ran())));
delete(log); delete(other);

% A failure of the run's own (over its Timeout) is no outcome: run again, it is computed.
r = vexa_cellfun(@(k) note_item(k, log, merge(k == 2, 3, 0)), num2cell(1:3), 'Workers', 2, 'ChunkSize', 1, ...
                 'Timeout', 1, 'Retries', 0, 'ErrorHandler', @(e, varargin) -1, 'Checkpoint', other);
r2 = vexa_cellfun(@(k) note_item(k, log, merge(k == 2, 3, 0)), num2cell(1:3), 'Workers', 2, 'ChunkSize', 1, ...
                  'Timeout', 5, 'Retries', 0, 'ErrorHandler', @(e, varargin) -1, 'Checkpoint', other);
check(isequal(r, [1 -1 9]) && isequal(r2, [1 4 9]), 'an item over its Timeout is not kept: the next run computes it');
delete(log); delete(other);

% A named function's file is part of the call: edited, the checkpoint is another call's.
fdir = [tempname() '_fn']; mkdir(fdir); addpath(fdir);
fid = fopen(fullfile(fdir, 'kept_fn.m'), 'w'); fprintf(fid, 'function y = kept_fn(x)\n  y = x + 1;\nend\n'); fclose(fid);
r = vexa_cellfun(@kept_fn, num2cell(1:3), 'Workers', 2, 'Checkpoint', other);
pause(1.1);
fid = fopen(fullfile(fdir, 'kept_fn.m'), 'w'); fprintf(fid, 'function y = kept_fn(x)\n  y = -x;\nend\n'); fclose(fid);
rehash();
[~, id] = error_of(@() vexa_cellfun(@kept_fn, num2cell(1:3), 'Workers', 2, 'Checkpoint', other));
check(isequal(r, 2:4) && strcmp(id, 'vexa:checkpointMismatch'), 'an edited function file makes the checkpoint another call''s');
rmpath(fdir); confirm_recursive_rmdir(false, 'local'); rmdir(fdir, 's'); delete(other);

% Retries: how many times an item whose worker dies is tried again.
cases = {0, 'once'; 2, '3 times'};
for k = 1:rows(cases)
  r = vexa_cellfun(@(x) kill_own_worker(x, 2), num2cell(1:3), 'Workers', 2, 'ChunkSize', 1, 'Retries', cases{k, 1}, ...
                   'ErrorHandler', @(e, varargin) e.message, 'UniformOutput', false);
  check(isequal(r([1 3]), {1, 3}) && ~isempty(strfind(r{2}, ['lost with its worker ' cases{k, 2}])), ...
        sprintf('Retries %d: the error says the item was lost %s', cases{k, 1}, cases{k, 2}));
end
for k = 1:rows(cases)
  F = vexa_parfeval(@(x) kill_own_worker(x, 1), 1, 1, 'Retries', cases{k, 1});
  vexa_wait(F, 60);
  [msg, id] = error_of(@() vexa_fetch(F));
  check(strcmp(id, 'vexa:workerDied') && ~isempty(strfind(msg, ['lost with its worker ' cases{k, 2}])), ...
        sprintf('a future with Retries %d: lost %s, then failed', cases{k, 1}, cases{k, 2}));
end
[~, id] = error_of(@() vexa_parfeval(@() 1, 1, 'Retries', 1.5));
check(strcmp(id, 'vexa:badArgument'), 'a future''s Retries that is no whole number is refused');
[~, id] = error_of(@() vexa_cellfun(@(x) x, {1}, 'Retries', -1));
check(strcmp(id, 'vexa:badArgument'), 'Retries below 0 is refused');
delete(file);
done_testing();

