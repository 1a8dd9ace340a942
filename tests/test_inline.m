% The layer's own %!test blocks, each file's where it stands: a private
% helper is reached from inside its folder, as the layer's functions reach it.
addpath(getenv('VEXA_MEX_DIR'));
here = pwd();
files = [glob(fullfile(getenv('VEXA_MEX_DIR'), '*.m')); glob(fullfile(getenv('VEXA_MEX_DIR'), 'private', '*.m'))];
tested = 0;
for k = 1:numel(files)
  if isempty(regexp(fileread(files{k}), '^%!(test|error|assert|shared)', 'lineanchors', 'once'))
    continue;
  end
  [folder, name, ext] = fileparts(files{k});
  cd(folder);
  [passed, total] = test([name ext], 'quiet', stdout);
  cd(here);
  check(total > 0 && passed == total, sprintf('%s: %d of %d inline tests', name, passed, total));
  tested += 1;
end
check(tested > 0, 'some files of the layer hold inline tests');
done_testing();
