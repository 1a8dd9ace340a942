% The entry point: code conversion, the code table, slot handling, link/unlink.
unknown = 'Function not implemented on this platform or unknown operation code.';
for code = {0, -1, -0.5, NaN, Inf, -Inf, 1e10, 103, 108, 109, 802, 805, 1301}
  check(strcmp(error_of(@() vexa(code{1})), ['vexa: ' unknown]), sprintf('code %s is unknown', disp(code{1})(1:end-1)));
end
% A character's code is a number too ('h' is 104, the halt): text and other
% non-numeric codes are refused before anything runs.
not_a_number = 'vexa: vexa(...): argument 1 (the operation code) must be a number: call vexa(code, ...); see help vexa';
for code = {'help', 'h', 'x', {104}, struct('c', 104), true}
  check(strcmp(error_of(@() vexa(code{1})), not_a_number), sprintf('code of class %s is refused', class(code{1})));
end
check(strcmp(error_of(@() vexa()), 'vexa: vexa(...): argument 1 (the operation code) must be given: call vexa(code, ...); see help vexa'), ...
      'no input at all is refused clearly');
check(strcmp(vexa(410.9), vexa(410)), '410.9 selects 410');
check(ischar(vexa(int32(410))), 'an integer-class code works');

% Too few inputs: one error naming the code and the first input left out, for
% every row (test_bad_inputs has the table of the operations' own).
[msg, id] = error_of(@() vexa(800, 1));
check(strcmp(msg, 'vexa: vexa(800): argument 3 (msgtag) must be given: vexa_send reads 2 inputs after the code') ...
      && strcmp(id, 'vexa:badArgument'), '800 with one input');
msg = error_of(@() vexa(501, 1, 2, 3));
check(strcmp(msg, 'vexa: vexa(501): argument 5 (tids) must be given: vexa_notify reads 4 inputs after the code'), ...
      '501 with three inputs');
msg = error_of(@() vexa(112));
check(strcmp(msg, 'vexa: vexa(112): argument 2 (context) must be given: vexa_setcontext reads 1 input after the code'), ...
      '112 with none');

% Outputs: asking for fewer than an operation fills is safe; asking for more gives empties.
[s, a, b, c, d, e, f, g, h] = vexa(1303);
check(s == 0 && isempty(a) && isempty(h), 'extra outputs are empty arrays');
x = vexa(1302);
check(isempty(x) && isa(x, 'double'), '1302 with an output gives an empty double');

% 2006: a task has no prompt, after which functions are checked against
% their files: from then on an edited file is read again at its next call.
d = tempname(); mkdir(d); addpath(d);
fid = fopen(fullfile(d, 'gw_edited.m'), 'w'); fprintf(fid, 'function y = gw_edited()\ny = 1;\nend\n'); fclose(fid);
first = gw_edited(); pause(1.1);
fid = fopen(fullfile(d, 'gw_edited.m'), 'w'); fprintf(fid, 'function y = gw_edited()\ny = 2;\nend\n'); fclose(fid);
before = gw_edited();
out = evalc('x = vexa(2006);');
check(first == 1 && before == 1 && gw_edited() == 2 && isempty(out) && isempty(x), ...
      '2006: an edited function file is read again at the next call, not before; nothing printed');
rmpath(d); confirm_recursive_rmdir(false, 'local'); rmdir(d, 's');

% 2014: the layer's files under TEMP, each new, private and made without
% following anything planted; a shared folder that others could rearrange
% is refused, with the reason.
tmp = getenv('TEMP');
mode_of = @(p) bitand(stat(p).mode, 511);
[d1, why1] = vexa(2014, 'folder', 'gw_f_'); [d2, why2] = vexa(2014, 'folder', 'gw_f_');
check(isempty([why1 why2]) && isfolder(d1) && isfolder(d2) && ~strcmp(d1, d2) && strncmp(d1, fullfile(tmp, 'gw_f_'), numel(tmp) + 6) ...
      && numel(d1) == numel(tmp) + 18 && mode_of(d1) == 448, '2014 folder: a new name of 12 random letters each time, mode 0700 in TEMP');
for c = {'', 384, 384; '', 256, 256; '', 420, 384; '', 493, 448; '', 0, 384}'
  [f, why] = vexa(2014, 'file', 'gw_x_', c{1}, uint8('ab'), c{2});
  check(isempty(why) && strcmp(fileread(f), 'ab') && mode_of(f) == c{3} && stat(f).uid == geteuid(), ...
        sprintf('2014 file of mode %o: its data, mode %o, this user''s', c{2}, c{3}));
  delete(f);
end
check(mode_of(vexa(2014, 'file', 'gw_d_', d1)) == 384, '2014 file without a mode: 0600');
% "named" replaces a link planted at the name without following it, and
% writes only into a private folder of this user's.
target = fullfile(tmp, 'gw_target'); fid = fopen(target, 'w'); fputs(fid, 'keep'); fclose(fid);
symlink(target, fullfile(d1, 'f.m'));
[f, why] = vexa(2014, 'named', 'f.m', d1, 'x = 1;', 256);
[~, err, ~] = lstat(f);
check(isempty(why) && strcmp(f, fullfile(d1, 'f.m')) && strcmp(fileread(f), 'x = 1;') && strcmp(fileread(target), 'keep') ...
      && mode_of(f) == 256 && ~S_ISLNK(lstat(f).mode), '2014 named: a planted link is replaced, not followed');
vexa(2014, 'named', 'f.m', d1, 'x = 2;');
check(strcmp(fileread(f), 'x = 2;') && numel(dir(d1)) == 4, '2014 named again: the new text, no other file left');
chmod_ = @(p, m) system(sprintf('chmod %s "%s"', m, p));
shared = fullfile(tmp, 'gw_shared'); mkdir(shared); chmod_(shared, '777');
linked = fullfile(tmp, 'gw_link'); symlink(d2, linked);
refused = {'named', d2, 'chmod 755', 'no private folder'; 'named', '/tmp', '', 'no private folder'; ...
           'named', linked, '', 'no private folder'; 'folder', shared, '', 'not sticky'; ...
           'file', shared, '', 'not sticky'; 'file', linked, '', 'a link'; 'folder', '/no/such', '', 'not there'};
if getuid() == 0
  theirs = fullfile(tmp, 'gw_theirs'); mkdir(theirs); system(sprintf('chown nobody "%s"', theirs));
  refused(end + 1, :) = {'folder', theirs, '', 'another user'};
  mine = vexa(2014, 'folder', 'gw_n_'); system(sprintf('chown nobody "%s"', mine));
  refused(end + 1, :) = {'named', mine, '', 'no private folder'};
end
for k = 1:rows(refused)
  [kind, where, prep, said] = refused{k, :};
  if ~isempty(prep), system(sprintf('%s "%s"', prep, where)); end
  [p, why] = vexa(2014, kind, 'gw_r.m', where, 'x');
  check(isempty(p) && ~isempty(strfind(why, said)) && ~exist(fullfile(where, 'gw_r.m'), 'file'), ...
        sprintf('2014 %s in %s refused: %s', kind, where, why));
end
chmod_(d2, '700');
k = 0;
for bad = {{'dir', 'x'}, {'file', 'a/b'}, {'file', '..'}, {'file', '.hidden'}, {'file', ''}, {'file', 'x', 3}, ...
           {'file', 'x', '', {1}}, {'file', 'x', '', 'y', 1000}, {'file', 'x', '', 'y', -1}, {1, 'x'}}
  k += 1;
  [msg, id] = error_of(@() vexa(2014, bad{1}{:}));
  check(~isempty(regexp(msg, '^vexa: vexa\(2014\): argument [2-6] \((kind|name|folder|data|mode)\) must be ', 'once')) ...
        && strcmp(id, 'vexa:badArgument'), sprintf('2014 refuses bad input %d: %s', k, msg));
end
confirm_recursive_rmdir(false, 'local');
cellfun(@(p) rmdir(p, 's'), {d1, d2, shared});
delete(target); unlink(linked);
if getuid() == 0, rmdir(theirs); rmdir(mine, 's'); end

% Link and unlink.
check(vexa(1303) == 0, 'unlink of a linked module returns 0');
out = evalc('r = vexa(1303);');
check(r == 0 && isempty(out), 'unlink while unlinked returns 0 and prints nothing');
out = evalc('vexa(1302); vexa(1302.5);');
check(isempty(out) && mislocked('vexa'), 'link twice prints nothing and locks');
vexa(1303);
check(~mislocked('vexa'), 'unlink unlocks');

% Exit-time warning, in a child Octave.
warning_text = sprintf(['vexaAtExitWarning(): this Matlab instance is dying or losing its\n' ...
                        'linkage to PVM in an unexpected way.\n' ...
                        'Possibly your Corvid/PVM system is now in an undefined state.\n']);
out = octave_child('vexa(1302); clear all; clear functions; clear mex; printf("still=%d\n", mislocked("vexa"));');
check(~isempty(strfind(out, 'still=1')), 'a linked module survives clear all/functions/mex');
check(numel(strfind(out, warning_text)) == 1, 'exit while linked prints the warning once');
out = octave_child('vexa(1302); vexa(1303); clear vexa;');
check(isempty(strfind(out, 'vexaAtExitWarning')), 'no warning after unlink');
out = octave_child('vexa(1302); vexa(1303); vexa(1302);');
check(numel(strfind(out, 'vexaAtExitWarning')) == 1, 'link, unlink, link: one warning at exit');
done_testing();
