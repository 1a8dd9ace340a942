% Whole arrays in messages: round trips here and through another task, failure chains.
vexa(400);
vexa(201, 3, 0);
w = spawn_workers('serve', 1);

c = 2.5;
deep = {1};
for k = 1:30, deep = {struct('level', k, 'inner', {deep})}; end
st = struct('a', {1, 'two'}); st(3).b = {5};
odd = struct(); odd.('a b') = 1; odd.('1x') = 2;   % Octave allows any field name but the empty one, which a receiver refuses
manyfields = cell2struct(cell(100, 0), arrayfun(@(k) sprintf('f%d', k), 1:100, 'UniformOutput', false), 1);
sl = sparse(logical([1 0 0; 0 0 1]));
values = {
  'double', [1 2; 3 4];  'scalar', pi;  'special', [-0 NaN Inf -Inf realmin realmax];
  'empty00', [];  'empty03', zeros(0, 3);  'empty302', zeros(3, 0, 2);  'nd', reshape(1:24, 2, 3, 4);
  'single', single([1.5 -2.25]);  'int8', int8([-128 127]);  'uint8', uint8([0 255]);
  'int16', int16([-32768 32767]);  'uint16', uint16([0 65535]);  'int32', int32([intmin('int32') intmax('int32')]);
  'uint32', uint32([0 intmax('uint32')]);  'int64', int64([intmin('int64') intmax('int64')]);
  'uint64', uint64([0 intmax('uint64')]);  'logical', [true false; false true];  'char', 'hello';
  'char2', ['ab'; 'cd'];  'emptychar', '';  'cplx', [1+2i 3-4i];  'csingle', single(1-1i);
  'cint8', complex(int8(-3), int8(4));  'cuint16', complex(uint16(1), uint16(2));  'cint32', complex(int32(5), int32(-6));
  'cuint32', complex(uint32(7), uint32(8));  'cint64', complex(int64(-9), int64(10));  'cuint64', complex(uint64(11), uint64(12));
  'sparse', sparse([1 0 2; 0 0 3]);  'spcplx', sparse([1i 0; 0 2]);  'splogical', sl;  'spempty', sparse(3, 3);
  'spnone', sparse([]);  'cell', {1, 'two'; {3}, []};  'emptycell', {};  'cell0', cell(0, 3);
  'struct', st;  'oddfields', odd;  'manyfields', manyfields;  'struct10', struct('a', cell(1, 0), 'b', cell(1, 0));  'structnone', struct();
  'deep', deep;  'handle', @sin;  'anon', @(x) x + c;  'cellhandle', {@cos, 2};
};
for k = 1:rows(values)
  [name, v] = values{k, :};
  vexa(600, 0);
  s = vexa(706, v, name);
  readback();
  [got, gname, us] = vexa(707);
  check(s == 0 && us == 0 && strcmp(gname, name) && same_array(v, got), ['round trip here: ' name]);
  vexa(600, 0);
  vexa(706, v, name);
  vexa(800, w, 2);
  vexa(809, w, 2, 30, 0);
  [got, gname, us] = vexa(707);
  [wstatus, ~, us2] = vexa(707);
  check(us == 0 && us2 == 0 && wstatus == 0 && strcmp(gname, name) && same_array(v, got), ['round trip through a task: ' name]);
end
% The raw and in-place encodings carry every class too (an in-place message
% of many items is gathered into one block before it is sent).
for enc = [1 2]
  for k = 1:rows(values)
    [name, v] = values{k, :};
    vexa(600, enc);
    s = vexa(706, v, name);
    vexa(800, w, 1);
    vexa(809, w, 1, 30, 0);
    [got, gname, us] = vexa(707);
    ok(k) = s == 0 && us == 0 && strcmp(gname, name) && same_array(v, got);
  end
  check(all(ok), sprintf('every class round trips with encoding %d', enc));
end
% The same inside containers of many elements, which are read and made
% differently from small ones: a cell of every value, a structure array
% holding one each, a structure with one field per value, and one of ranges.
wrapped = {'cell of all', values(:, 2)'; 'struct array', struct('v', values(:, 2)');
           'one field each', cell2struct(values(:, 2), values(:, 1), 1);
           'ranges and lazy', repmat({1:20, 0:-1, find([0 1 1 0 1]), 1:0.5:3, [], int8(1:20), true(1, 20), 'x'}, 1, 4)};
for enc = [0 1 2]
  for k = 1:rows(wrapped)
    [label, v] = wrapped{k, :};
    vexa(600, enc); s = vexa(706, v, 'w'); vexa(800, vexa(400), 3); vexa(801, vexa(400), 3);
    [got, gname, us] = vexa(707);
    here = s == 0 && us == 0 && strcmp(gname, 'w') && same_array(v, got);
    vexa(600, enc); vexa(706, v, 'w'); vexa(800, w, 1); vexa(809, w, 1, 30, 0);
    [got, gname, us] = vexa(707);
    check(here && us == 0 && same_array(v, got), sprintf('%s round trips, encoding %d', label, enc));
  end
end
vexa(600, 2);
for k = 1:200, vexa(700, k, 1, 1); end
vexa(706, num2cell(1:300), 'many');
vexa(800, w, 1); vexa(809, w, 1, 30, 0);
[s, first] = vexa(703, 200, 1);
[many, ~, s2] = vexa(707);
check(s == 0 && isequal(first', 1:200) && s2 == 0 && isequal(many, num2cell(1:300)), 'an in-place message of hundreds of items');

% Function handles work after the trip, captured values included.
vexa(600, 0); vexa(706, @(x) x * c + 1, 'f'); vexa(800, w, 2); vexa(809, w, 2, 30, 0);
f = vexa(707);
check(f(2) == 6, 'an anonymous function keeps its captured value');
check(ask_worker(w, '(@(x) x.^2)(3)') == 9, 'a function made in a task evaluates');

% Two arrays in one message, mixed with typed items; 708 then 709.
vexa(600, 0);
vexa(706, {1, 'x'}, 'first'); vexa(702, int32(42), 1, 1); vexa(706, sparse(eye(2)), 'second');
readback();
[a1, n1, s1] = vexa(707); [si, i42] = vexa(705, 1, 1); [n2, s2] = vexa(708); [a2, s3] = vexa(709);
check(s1 == 0 && strcmp(n1, 'first') && isequal(a1, {1, 'x'}) && i42 == 42, 'array, typed item, array');
check(s2 == 0 && s3 == 0 && strcmp(n2, 'second') && isequal(a2, sparse(eye(2))), '708 then 709 read one block');
vexa(600, 0);
vexa(706, 5, '');
readback();
[n, s] = vexa(708);
check(isempty(n) && s == 0, 'an empty name reads back empty');

% Failure chains.
vexa(604, 0);
out = evalc('s = vexa(706, 1, ''x'');');
check(s == -15 && strcmp(out, sprintf(['pvmepkmatHeadName(): pvm_pkint() failed while packing Name_Length.\n' ...
      'pvme_pkmat(): pvmepkmatHeadName() failed.\npvme_pkarray(): pvmepkrecall() failed.\n'])), 'no send buffer: three lines and -15');
vexa(600, 0); vexa(706, 1, 'x'); readback(); vexa(707);
out = evalc('[a, n, s] = vexa(707);');
check(s == -5 && ischar(n) && isempty(n) && strcmp(out, sprintf(['pvmeupkmatHeadName(): pvm_upkint() failed while unpacking Name_Length.\n' ...
      'pvmeupkrecall(): pvmeupkmatHeadName() failed.\npvme_upkarray(): pvmeupkrecall() failed.\n'])), 'exhausted message: three lines, -5, empty name');
vexa(600, 0);
pack_items({'int', 1; 'bytes', 0; 'int', 1; 'int', 1; 'int', 0; 'int', 2; 'word', [1 3]; 'int', 0; ...
            'int', 1; 'bytes', 0; 'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'double', 1; ...
            'int', 1; 'bytes', 0; 'int', 1; 'int', 6; 'int', 0; 'int', 0; 'int', 2; 'word', [1 1]; 'int', 0; 'double', 2; ...
            'int', 1; 'bytes', 0; 'int', 1});
readback();
out = evalc('[a, n, s] = vexa(707);');
expect = sprintf(['pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking ClassId\n' ...
                  'pvmeupkrecall(): pvmeupkmatHeadRest() failed.\npvmeupkarrayData(): pvmeupkrecall() failed.\n' ...
                  'pvmeupkmatData(): pvmeupkarrayData() failed.\npvme_upkmat(): pvmeupkmatData() failed.\n' ...
                  'pvme_upkarray(): pvmeupkrecall() failed.\n']);
check(s == -5 && strcmp(out, expect) && isequal(a, []) && isa(a, 'double'), 'a failure in the third cell element: the chain and an empty double');
% A classdef object cannot be saved by this host.
vexa(600, 0);
out = evalc('s = vexa(706, containers.Map(), ''m'');');
check(s == -100 && ~isempty(strfind(out, sprintf('pvmepkfile: Error writing MAT-File\npvmepkmatHeadRest(): pvmepkfile() failed while packing Array.\n'))), 'a classdef object gives -100 and its line');
% Temporary directories: KXTMPDIR first; an unwritable one on the receiving side; none at all.
work = getenv('TEMP');
setenv('KXTMPDIR', work); setenv('TEMP', '/nonexistent'); setenv('TMPDIR', '/nonexistent');
vexa(600, 0);
check(vexa(706, @sin, 'h') == 0, 'KXTMPDIR comes before TMPDIR and TEMP');
readback();
setenv('KXTMPDIR', '/nonexistent/dir');
out = evalc('[a, n, s] = vexa(707);');
check(s == -100 && ~isempty(strfind(out, sprintf('pvmeupkfile: Error opening MAT-File\npvmeupkrecall(): pvmeupkmatHeadRest() failed.\n'))) && isequal(a, []), 'an unwritable receiving directory: -100 and the line');
unsetenv('KXTMPDIR'); unsetenv('TMPDIR'); unsetenv('TEMP'); unsetenv('TMP');
vexa(600, 0);
out = evalc('s = vexa(706, @sin, ''h'');');
expect = sprintf('pvme_pk/upkarray: no TMP or TEMP env Variable specified\npvmepkfile: could not get temporary filename\n');
check(s == -100 && strncmp(out, expect, numel(expect)), 'no temporary directory at all');
setenv('TEMP', work); setenv('TMP', work); setenv('TMPDIR', work);
vexa(600, 0); vexa(706, @cos, 'h'); readback();
check(isequal(func2str(vexa(707)), func2str(@cos)), 'the next transfer works again');
% The image goes to a new private file: in a folder others may rearrange (a
% link, one all may write in that is not sticky) none is made, with the reason.
shared = fullfile(work, 'shared'); mkdir(shared); system(sprintf('chmod 777 "%s"', shared));
linked = fullfile(work, 'linked'); symlink(shared, linked);
for c = {shared, 'not sticky'; linked, 'a link'}'
  setenv('KXTMPDIR', c{1});
  vexa(600, 0);
  out = evalc('s = vexa(706, @sin, ''h'');');
  check(s == -100 && ~isempty(strfind(out, sprintf('pvme_pk/upkarray: the folder %s is', c{1}))) && ~isempty(strfind(out, c{2})) ...
        && numel(dir(shared)) == 2, sprintf('no image file made in a folder that is %s', c{2}));
end
setenv('KXTMPDIR', work); vexa(600, 0); vexa(706, @sin, 'h'); readback();
[f, n] = vexa(707);
check(strcmp(func2str(f), func2str(@sin)) && isempty(glob(fullfile(work, 'vexa_image_*'))), 'in a private folder it is, and goes after the call');
unsetenv('KXTMPDIR'); unlink(linked); rmdir(shared);

% Values captured by an anonymous function travel inside its image, which the
% receiver checks type by type before loading: every kind of value passes.
captures = {struct('a', {1, 'x'}), struct('b', {{2}}), sparse([1 0 2i]), sparse(logical([1 0 1])), ...
            int16([1 -2]), uint64(5), 1:5, 0:-1, true, [true false], ['ab'; 'cd'], "dq", single(1+2i), ...
            single([1 2]), find([1 0 1]), @sin, {}, cell(2, 0), zeros(300), int8(3), 1+2i, [1+2i 3], {@cos, {4}}};
for k = 1:numel(captures)
  v = captures{k};
  f = @() v;
  vexa(600, 0); vexa(706, f, 'f'); readback();
  [g, ~, us] = vexa(707);
  ok(k) = us == 0 && same_array(g(), v);
end
check(all(ok(1:numel(captures))), 'every kind of captured value arrives inside a function handle');

% Name checks of 706.
check(strcmp(error_of(@() vexa(706, 1, ['abc'; 'def'])), 'vexa: vexae_pkarray(): mat_name must be single string'), '706 with a two-row name');
check(strcmp(error_of(@() vexa(706, 1, 5)), 'vexa: vexae_pkarray(): mxGetString() failed.'), '706 with a numeric name');
vexa(600, 0);
stop_workers(w);
done_testing();
