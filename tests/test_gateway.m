% The entry point: code conversion, the code table, slot handling, link/unlink.
unknown = 'Function not implemented on this platform or unknown operation code.';
for code = {0, -1, -0.5, NaN, Inf, -Inf, 1e10, 103, 108, 109, 802, 805, 1301}
  check(strcmp(error_of(@() vexa(code{1})), ['vexa: ' unknown]), sprintf('code %s is unknown', disp(code{1})(1:end-1)));
end
% A character's code is a number too ('h' is 104, the halt): text and other
% non-numeric codes are refused before anything runs.
not_a_number = 'vexa: the operation code must be a number: call vexa(code, ...); see help vexa.';
for code = {'help', 'h', 'x', {104}, struct('c', 104), true}
  check(strcmp(error_of(@() vexa(code{1})), not_a_number), sprintf('code of class %s is refused', class(code{1})));
end
check(~isempty(strfind(error_of(@() vexa()), 'no operation code')), 'no input at all is refused clearly');
check(strcmp(vexa(410.9), vexa(410)), '410.9 selects 410');
check(ischar(vexa(int32(410))), 'an integer-class code works');

% Too few inputs: one error naming the code and the count, for every row.
msg = error_of(@() vexa(800, 1));
check(strcmp(msg, 'vexa: operation 800 (vexa_send) reads 2 inputs after the code, 1 given.'), '800 with one input');
msg = error_of(@() vexa(501, 1, 2, 3));
check(~isempty(strfind(msg, 'operation 501')) && ~isempty(strfind(msg, 'reads 4 inputs')), '501 with three inputs');
msg = error_of(@() vexa(112));
check(~isempty(strfind(msg, 'reads 1 input after the code, 0 given')), '112 with none');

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
