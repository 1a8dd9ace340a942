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
           @(x) kept{x}, struct('f', @(y) y + 1, 'g', {{sparse(2, 2)}}), sparse(4, 4), uint16([1 2 3])};
pool = {};
for k = 1:numel(samples)
  vexa(600, 0); vexa(706, samples{k}, 'sample');
  buf = echo_back(w);
  [~, bytes] = vexa(606, buf);
  [~, pool{k}] = vexa(705, bytes / 4, 1);
end
specials = [0 1 -1 2 3 16 65 2^31 - 1 -2^31 2^30 255 1e6];
trials = 10000; statuses = zeros(1, trials);
tic;
for t = 1:trials
  words = pool{randi(numel(pool))};
  for m = 1:randi(3)
    i = randi(numel(words));
    switch randi(4)
      case 1, words(i) = specials(randi(numel(specials)));
      case 2, words(i) = words(i) + randi([-2 2]);
      case 3, words(i) = randi([-2^31, 2^31 - 1]);
      case 4, words = words(1:randi(numel(words)));
    end
  end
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
vexa(600, 0);
stop_workers(w);
done_testing();
