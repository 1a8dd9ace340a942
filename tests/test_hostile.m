% Malformed array blocks from another task: refused with a status, never a crash.
vexa(400);
vexa(201, 3, 0);
w = spawn_workers('serve', 1);

nm = {'int', 2; 'bytes', [120 0]};
head = @(class, dims) [nm; {'int', 1; 'int', class; 'int', 0; 'int', 0; 'int', numel(dims); 'word', dims}];
sparse_head = @(nzmax) [head(6, [3 3]); {'int', 1; 'int', nzmax}];
deep = zeros(0, 2);
for k = 1:300, deep = [deep; {'int', 1; 'bytes', 0; 'int', 1; 'int', 1; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0}]; end
bad = {
  'Name_Length 0', {'int', 0; 'int', 1; 'int', 6};
  'Name_Length negative', {'int', -5; 'int', 1};
  'Name_Length past the message', {'int', 1e9; 'int', 1};
  'class 0', [nm; {'int', 1; 'int', 0; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'double', 1}];
  'class 5', [nm; {'int', 1; 'int', 5; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0}];
  'class 99 without an image', [nm; {'int', 1; 'int', 99; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0}];
  'class -7', [nm; {'int', 1; 'int', -7; 'int', 0}];
  'ndim 1', [nm; {'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 1; 'word', 1; 'int', 0; 'double', 1}];
  'ndim huge', [nm; {'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 1e9}];
  'dims overflow 32 bits', [head(6, [2^20 2^20]); {'int', 0}];
  'dims larger than the message', [head(6, [1000 1000]); {'int', 0; 'double', 1:10}];
  'dims word beyond 2^31', [head(6, [2^40 1]); {'int', 0}];
  'negative dims, LongType 0', [nm; {'int', 0; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'int', [-1 3]; 'int', 0}];
  'cell larger than the message', [head(1, [1e6 1]) ; {'int', 0}](setdiff(1:9, 5), :);
  'nzmax negative', [sparse_head(-1); {'word', 0; 'word', [0 0 0 0]}];
  'nzmax past the message', [sparse_head(1e8); {'word', 0}];
  'jc not starting at 0', [sparse_head(2); {'word', [0 1]; 'word', [1 1 2 2]; 'double', [1 2]}];
  'jc decreasing', [sparse_head(2); {'word', [0 1]; 'word', [0 2 1 2]; 'double', [1 2]}];
  'jc past nzmax', [sparse_head(2); {'word', [0 1]; 'word', [0 1 2 5]; 'double', [1 2]}];
  'row index past the rows', [sparse_head(2); {'word', [0 7]; 'word', [0 1 2 2]; 'double', [1 2]}];
  'rows not increasing in a column', [sparse_head(2); {'word', [2 1]; 'word', [0 2 2 2]; 'double', [1 2]}];
  'sparse int32', [nm; {'int', 1; 'int', 12; 'int', 0; 'int', 0; 'int', 2; 'word', [3 3]; 'int', 1; 'int', 1; 'word', 0; 'word', [0 1 1 1]; 'int', 5}];
  'struct claiming to be sparse', [nm; {'int', 1; 'int', 2; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 1; 'int', 1; 'int', 1; 'str', 'a'}];
  'nfields past the message', [nm; {'int', 1; 'int', 2; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'int', 1e8}];
  'field name of 65 characters', [nm; {'int', 1; 'int', 2; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'int', 1; 'str', repmat('a', 1, 65)}];
  'field name empty', [nm; {'int', 1; 'int', 2; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'int', 1; 'str', ''}];
  'field name twice', [nm; {'int', 1; 'int', 2; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'int', 2; 'str', 'a'; 'str', 'a'}];
  'string length negative', [nm; {'int', 1; 'int', 2; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'int', 1; 'int', -4}];
  'nesting 300 deep', [nm; {'int', 1; 'int', 1; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0}; deep];
  'image larger than the message', [nm; {'int', 1; 'int', 16; 'int', 1; 'int', 1e9; 'int', 16384; 'int', 61036}];
  'image block count disagrees', [nm; {'int', 1; 'int', 16; 'int', 1; 'int', 100; 'int', 16384; 'int', 5; 'bytes', 1:100}];
  'image block size 0', [nm; {'int', 1; 'int', 16; 'int', 1; 'int', 100; 'int', 0; 'int', 1}];
  'image that is not an image', [nm; {'int', 1; 'int', 16; 'int', 1; 'int', 8; 'int', 16384; 'int', 1; 'bytes', 1:8}];
  'truncated after dims', head(6, [2 2]);
  'a character code above 255', [head(4, [1 2]); {'int', 0; 'ushort', [104 300]}];
};
% Each block from another task, and read back from this task's own buffer:
% counts read from a buffer this task packed are bounded by its length too.
for route = {'from a task', 'from an own buffer'}
  for k = 1:rows(bad)
    [label, items] = bad{k, :};
    vexa(600, 0);
    pack_items(items);
    if strcmp(route{1}, 'from a task'), echo_back(w); else, readback(); end
    out = evalc('[a, n, s] = vexa(707);');
    check(s < 0 && isa(a, 'double') && isempty(a) && ~isempty(out), sprintf('refused %s: %s', route{1}, label));
  end
end
% A forged capacity of 2^31 - 1 in an own buffer is refused at once (it
% allocated without limit before), and a 4-byte buffer cannot cost gigabytes.
vexa(600, 0); pack_items([nm; {'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [3 3]; 'int', 1; 'int', 2^31 - 1}]);
readback();
out = evalc('[a, n, s] = vexa(707);');
check(s == -100 && ~isempty(strfind(out, 'nzmax out of range')), 'an own buffer with nzmax 2^31 - 1 is refused');
% The typed unpacks make the caller's L-by-1 column in every case and give
% the library's status: past the end PvmNoData, with no receive buffer PvmNoBuf.
for code = [703 705 711]
  vexa(600, 0); vexa(702, int32(1), 1, 1); readback();
  [s, col] = vexa(code, 1e5, 1);
  check(s == -5 && isequal(size(col), [1e5 1]), sprintf('%d of 1e5 items from a 4-byte buffer: PvmNoData and a 1e5-by-1 column', code));
  vexa(607, vexa(603));
  [s, col] = vexa(code, 1, 1);
  [s3, col3] = vexa(code, 2, 2);
  check(s == -15 && isequal(col, 0) && s3 == -15 && isequal(col3, [0; 0; 0]), sprintf('%d with no receive buffer: PvmNoBuf and a column of zeros', code));
end
% A message that once made the interpreter raise (dims it cannot index)
% between good ones: 2002 gives back every value around it, by both makers.
me = vexa(400);
for most = [10 100]
  for k = 1:40
    vexa(600, 0);
    if k == 3
      pack_items([nm; {'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 4; 'word', [0 2^31-1 2^31-1 2^31-1]; 'int', 0}]);
    else
      vexa(706, k, 'v');
    end
    vexa(800, me, 77);
  end
  vexa(600, 0); vexa(706, 0, 'end'); vexa(800, me, 78); vexa(809, me, 78, 30, 0);  % all 40 have come
  evalc('[v, ~, s] = vexa(2002, -1, 77, most, 5);');
  [rest, ~, s2] = vexa(2002, -1, 77, 100, 0);
  got = [v rest];
  check(s == -100 && numel(got) == 40 && isempty(got{3}) && isequal([got{[1:2 4:40]}], [1:2 4:40]) && any(s2 == [0 1]), ...
        sprintf('2002 taking %d at most: a refused block among 40, every other value kept', most));
end
% A valid block still decodes after all that.
vexa(600, 0); vexa(706, {1, 'ok'}, 'v'); echo_back(w);
[a, n, s] = vexa(707);
check(s == 0 && isequal(a, {1, 'ok'}), 'a valid block decodes after the refusals');

% Mutated and truncated valid messages: random word changes and cuts.
rand('seed', 7); randn('seed', 7);
kept = {1, 'x'};
samples = {[1 2; 3 4], {1, 'two', {int8(3)}}, struct('a', {1, 2}, 'b', 'x'), sparse([1 0 2; 0 3 0]), ...
           single(1:5) + 1i, 'text', int64([1 -2]), sparse(logical(eye(3))), {@sin}, reshape(1:8, 2, 2, 2), ...
           @(x) kept{x}, struct('f', @(y) y + 1, 'g', {{sparse(2, 2)}}), sparse(4, 4), uint16([1 2 3]), ...
           {1, 2, int8(3), int8(4), true, 'y', false, 5}};   % headers seen again, of three classes
pool = {};
for k = 1:numel(samples)
  vexa(600, 0); vexa(706, samples{k}, 'sample');
  buf = echo_back(w);
  [~, bytes] = vexa(606, buf);
  [~, pool{k}] = vexa(705, bytes / 4, 1);
end
% `times` random changes of a message's words: a special value, a small
% step, any value, or a cut.
function words = mutate(words, times)
  specials = [0 1 -1 2 3 16 65 2^31 - 1 -2^31 2^30 255 1e6];
  for m = 1:times
    i = randi(numel(words));
    switch randi(4)
      case 1, words(i) = specials(randi(numel(specials)));
      case 2, words(i) = words(i) + randi([-2 2]);
      case 3, words(i) = randi([-2^31, 2^31 - 1]);
      case 4, words = words(1:randi(numel(words)));
    end
  end
end
trials = 10000; statuses = zeros(1, trials);
tic;
for t = 1:trials
  words = mutate(pool{randi(numel(pool))}, randi(3));
  vexa(600, 0);
  vexa(702, words, numel(words), 1);
  echo_back(w);
  evalc('[a, n, s] = vexa(707);');
  statuses(t) = s;
  if s == 0
    used(t) = use_value(a);  % a value that decodes must be usable whole
  end
end
printf('campaign: %d messages in %.1f s, %d decoded, %d refused\n', trials, toc, sum(statuses == 0), sum(statuses ~= 0));
check(sum(statuses == 0) > 100 && sum(statuses ~= 0) > 100, ...
      sprintf('survived %d mutated messages, and used every value that decoded', trials));

% A message of which nothing was read yet, in XDR or in this host's native
% layout (raw, or in place as sent), is read many items at a time, never
% past its first array, whether 2001, 2002 or 707 after 801 reads it:
% values of every kind come whole, and what follows them stays for 707 and
% 705. The larger values cross the read-ahead's block, and hold items too
% large for it. After a typed read, 707 goes on from where that ended.
values = [samples, {num2cell(1:1500), {rand(1, 6000), 'x', {int8(1:3)}, rand(1, 5000), @cos}, ...
                    struct('a', num2cell(1:600), 'b', {{1, 'q'}})}];
for enc = [0 1 2]
  ok = true;
  for k = 1:numel(values)
    vexa(600, enc); vexa(706, values{k}, 'v'); vexa(706, {7, 'after'}, 'w'); vexa(702, int32(42), 1, 1);
    vexa(800, me, 90);
    vexa(800, me, 90);
    [a, n, s] = vexa(2001, me, 90, 10);
    [b, ~, sb] = vexa(707);
    [si, last] = vexa(705, 1, 1);
    ok = ok && s == 0 && strcmp(n, 'v') && same_array(a, values{k}) && sb == 0 && isequal(b, {7, 'after'}) ...
         && si == 0 && last == 42;
    vexa(801, me, 90);
    [a, n, s] = vexa(707);
    [b, ~, sb] = vexa(707);
    [si, last] = vexa(705, 1, 1);
    ok = ok && s == 0 && strcmp(n, 'v') && same_array(a, values{k}) && sb == 0 && isequal(b, {7, 'after'}) ...
         && si == 0 && last == 42;
    vexa(600, enc); vexa(702, int32(42), 1, 1); vexa(706, values{k}, 'v'); vexa(800, me, 90);
    vexa(801, me, 90);
    [si, first] = vexa(705, 1, 1);
    [a, n, s] = vexa(707);
    ok = ok && si == 0 && first == 42 && s == 0 && same_array(a, values{k});
  end
  for k = 1:3, vexa(600, enc); vexa(706, values{end - 2}, 'v'); vexa(800, me, 91); end
  vexa(600, 0); vexa(800, me, 95); vexa(809, me, 95, 10, 0);   % all three have come
  [many, ~, s] = vexa(2002, me, 91, 3, 10);
  ok = ok && s == 0 && numel(many) == 3 && all(cellfun(@(x) isequal(x, values{end - 2}), many));
  check(ok, sprintf('encoding %d through 2001, 2002 and 801 with 707: every value whole, the items around the array left in place', enc));
end

% Malformed and mutated messages, in XDR and in the native layout: 2001,
% reading ahead, gives what 707 gives reading item by item (the message set
% as the receive buffer by hand) for the same message: status, printed
% lines, value and name.
function [same, s] = read_both(me, tag)
  vexa(800, me, tag); vexa(800, me, tag);
  buf = vexa(801, me, tag);
  vexa(605, 0); vexa(605, buf);
  said = evalc('[a, n, s] = vexa(707);');
  said_ahead = evalc('[b, nb, sb] = vexa(2001, me, tag, 10);');
  same = s == sb && strcmp(said, said_ahead) && (s != 0 || (strcmp(n, nb) && same_decoded(a, b)));
end
function same = same_decoded(a, b)
  % As same_array, without indexing a decoded sparse array, whose dims may
  % be 2^31: handles are told by their text, sparse arrays by their entries.
  same = strcmp(class(a), class(b)) && isequal(size(a), size(b)) && issparse(a) == issparse(b);
  if ~same
    return;
  end
  if issparse(a)
    [i, j, v] = find(a); [k, l, w] = find(b);
    same = isequal([i j], [k l]) && isequaln(v, w);
    return;
  end
  same = isequaln(a, b);
  if same
    return;
  end
  if iscell(a)
    same = all(cellfun(@same_decoded, a(:), b(:)));
  elseif isstruct(a)
    same = isequal(fieldnames(a), fieldnames(b)) && same_decoded(struct2cell(a(:)), struct2cell(b(:)));
  elseif is_function_handle(a)
    same = strcmp(func2str(a), func2str(b));
  end
end
differ = {};
for enc = [0 1]
  for k = 1:rows(bad)
    vexa(600, enc); pack_items(bad{k, 2});
    if ~read_both(me, 92), differ{end + 1} = sprintf('%s (encoding %d)', bad{k, 1}, enc); end
  end
end
raw_pool = {};
cut = values(1:end - 1);   % each message is read twice: the structure array left out
for k = 1:numel(cut)
  % A name of the length that makes the message whole words, so the pool
  % holds every message whole as well as cut.
  for len = 1:4
    vexa(600, 1); vexa(706, cut{k}, repmat('v', 1, len)); vexa(800, me, 93);
    buf = vexa(801, me, 93);
    [~, bytes] = vexa(606, buf);
    if mod(bytes, 4) == 0, break; end
  end
  [~, raw_pool{k}] = vexa(705, floor(bytes / 4), 1);
end
pools = {pool, raw_pool};   % the XDR messages of the campaign above, and these
decoded = 0;
trials = 3000;
if ~isempty(getenv('VEXA_SANITIZE'))
  trials = 500;   % under the sanitizers, which look at memory, each message costs ten times as much
end
for t = 1:trials
  enc = randi(2) - 1;
  words = mutate(pools{enc + 1}{randi(numel(pools{enc + 1}))}, randi(3) - 1);   % some left whole
  vexa(600, enc); vexa(702, words, numel(words), 1);
  [same, s] = read_both(me, 94);
  if ~same, differ{end + 1} = sprintf('mutated message %d (encoding %d)', t, enc); end
  decoded += s == 0;
end
check(isempty(differ) && decoded > 100 && trials - decoded > 100, ...
      sprintf('2001 reading ahead and 707 item by item agree on %d malformed and %d mutated messages (%d decoded)%s', ...
              2 * rows(bad), trials, decoded, strjoin(strcat({'; differ: '}, differ(1:min(end, 5))), '')));
vexa(600, 0);
stop_workers(w);
done_testing();
