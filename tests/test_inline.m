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
% The help examples among them start a virtual machine: it ends here.
if exist(sprintf('/tmp/pvmd.%d.%s', getuid(), getenv('PVM_VMID')), 'file') == 2 && vexa(107) == 1
  vexa_halt('Force');
end
deffile = fullfile(getenv('TEMP'), ['pvmedefconf.' user_name()]);
if exist(deffile, 'file'), delete(deffile); end
done_testing();
