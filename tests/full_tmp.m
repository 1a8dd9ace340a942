% Run inside a mount namespace whose KXTMPDIR is a 64 kB tmpfs (test_faults):
% function handles too large for it are refused with a status and a line,
% and nothing is left there.
addpath(getenv('VEXA_MEX_DIR'));
dir = getenv('KXTMPDIR');
big = rand(1, 50000);
f = @() big;
vexa(400); vexa(201, 3, 0);
vexa(600, 0);
out = evalc('s = vexa(706, f, ''f'');');
printf('pack-full status=%d line=%d left=%d\n', s, ~isempty(strfind(out, 'pvmepkfile: Error writing MAT-File')), numel(glob([dir '/*'])));
% An image made elsewhere is received into the full directory.
setenv('KXTMPDIR', getenv('TEMP'));
vexa(600, 0); vexa(706, f, 'f'); vexa(605, vexa(602));
setenv('KXTMPDIR', dir);
out = evalc('[a, n, s] = vexa(707);');
printf('unpack-full status=%d line=%d left=%d\n', s, ~isempty(strfind(out, 'pvmeupkfile: could not write data block')), numel(glob([dir '/*'])));
vexa(600, 0); vexa(706, @sin, 'g'); vexa(605, vexa(602));
[g, n, s] = vexa(707);
printf('next status=%d ok=%d\n', s, isequal(func2str(g), func2str(@sin)));
vexa(305);
