% The package: made by ./run package, installed with pkg into a scratch
% prefix, and used alone (no build tree on the path) by a fresh Octave:
% help texts, the modules, and vexa_cellfun on workers that find the
% package the same way.
scratch = tempname(); mkdir(scratch);
[s, out] = system(sprintf('"%s/../package/make_package.sh" "%s"', getenv('VEXA_TEST_DIR'), scratch));
archive = strtrim(out);
check(s == 0 && exist(archive, 'file') == 2 && ~isempty(regexp(archive, 'vexa-[0-9.]+\.tar\.gz$', 'once')), './run package makes vexa-<version>.tar.gz');
[~, listing] = system(sprintf('tar tzf "%s"', archive));
need = {'/DESCRIPTION', '/INDEX', '/NEWS', '/COPYING', '/doc/user-guide.md', '/doc/examples/vexa_example.m', '/inst/vexa_cellfun.m', '/src/Makefile', '/src/help/vexa.m', '/src/gateway/vexa.cpp'};
check(all(cellfun(@(f) ~isempty(strfind(listing, f)), need)), 'it holds DESCRIPTION, INDEX, NEWS, COPYING, the m-files, the guides and examples, the sources and the Makefile');
code = sprintf(['pkg prefix %s %s; pkg local_list %s; pkg install %s; pkg load vexa; ' ...
                'printf("mex=%%s\\n", which("vexa")); h = evalc("help vexa_cellfun"); printf("help=%%d\\n", ~isempty(strfind(h, "cellfun"))); ' ...
                'h = evalc("help vexa"); printf("codehelp=%%d\\n", ~isempty(strfind(h, "pvm_addhosts"))); ' ...
                'vexa_start(); r = vexa_cellfun(@(x) x * 3, num2cell(1:12), "Workers", 2); printf("r=%%s\\n", mat2str(r)); ' ...
                'p = vexa_cellfun(@(x) ! isempty (strfind (fileread ("/proc/self/maps"), fullfile (fileparts (which ("vexa")), "vexa_entropy.so"))), {1}, "Workers", 2); printf("preload=%%d\\n", p); ' ...
                'vexa_halt(); d = pkg("describe", "-verbose", "vexa"); fns = [d{1}.provides{:}]; ' ...
                'printf("indexed=%%d\\n", all(ismember({"vexa_spmd", "vexa_allreduce", "vexa_constant", "vexa_arrayfun", "vexa_barrier"}, [fns.functions]))); ' ...
                'printf("news=%%d\\n", ~isempty(strfind(evalc("news vexa"), "vexa_cellfun"))); ' ...
                'pkg test vexa; ' ...
                'vexa_start(); f = sprintf("/tmp/pvmd.%%d.%%s", getuid(), getenv("PVM_VMID")); pkg unload vexa; ' ...
                'for k = 1:40, if ~exist(f, "file"), break; end, pause(0.05); end, printf("unloaded=%%d\\n", ~exist(f, "file"));'], scratch, scratch, fullfile(scratch, 'list'), archive);
script = fullfile(scratch, 'use.m');
fid = fopen(script, 'w'); fprintf(fid, '%s\n', code); fclose(fid);
[s, out] = system(sprintf('cd "%s" && "%s" --norc --no-window-system -q "%s" 2>&1', scratch, getenv('VEXA_OCTAVE'), script));
check(~isempty(strfind(out, ['mex=' scratch])), 'pkg install builds the modules into the prefix, and pkg load finds them there');
check(~isempty(strfind(out, 'help=1')) && ~isempty(strfind(out, 'codehelp=1')), 'the help texts of the layer and of the module come with it');
check(~isempty(strfind(out, 'r=[3 6 9 12 15 18 21 24 27 30 33 36]')), 'vexa_cellfun runs with the installed package alone');
check(~isempty(strfind(out, 'preload=1')), 'its workers start with the package''s vexa_entropy.so preloaded');
check(~isempty(strfind(out, 'indexed=1')), 'its INDEX lists the blocks, the collectives, the constants and vexa_arrayfun by category');
check(~isempty(strfind(out, 'news=1')), 'news vexa shows the package''s NEWS');
passes = regexp(out, 'PASS\s+(\d+)', 'tokens', 'once');
fails = regexp(out, 'FAIL\s+(\d+)', 'tokens', 'once');
check(~isempty(passes) && str2double(passes{1}) >= 10 && ~isempty(fails) && str2double(fails{1}) == 0, ...
      'pkg test vexa runs the help examples that run on one machine, and they pass');
check(~isempty(strfind(out, 'unloaded=1')), 'pkg unload vexa halts the virtual machine the package started');
if isempty(strfind(out, 'r=[')), printf('%s\n', out); end
confirm_recursive_rmdir(false, 'local');
rmdir(scratch, 's');
delete(fullfile(getenv('TEMP'), ['pvmedefconf.' user_name()]));
done_testing();
