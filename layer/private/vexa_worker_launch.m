function [octave, args, boot, restore] = vexa_worker_launch (target, errdir, files, make_errdir = false)
  ## How a worker is started: the program, its arguments (the boot script,
  ## TARGET, and ERRDIR, the folder where it leaves an error from before it
  ## joined; with MAKE_ERRDIR the worker makes it then, for a start on this
  ## host that leaves nothing behind when all goes well), the boot script's
  ## path, and its environment, which holds until RESTORE is cleared. The
  ## workers start in $HOME with the daemon's environment: they get this
  ## Octave's path and folder through exported variables, and whether
  ## attached files will come (FILES), which the boot then waits for. The
  ## path goes as OCTAVE_PATH too, so that their Octave builds it as it
  ## starts (setting it afterwards reads every folder once more, some 30 ms
  ## a worker); this Octave's own OCTAVE_PATH, and whether tasks got it,
  ## come back with RESTORE. The daemon starts them in this Octave's folder
  ## too (PVMSPAWNWD; in $HOME where a host has no such folder), so that a
  ## worker need not change folder, which rebuilds its function tables.
  octave = [OCTAVE_HOME() "/bin/octave-cli"];            # fullfile costs 0.14 ms a call
  boot = [fileparts(fileparts (mfilename ("fullpath"))) "/vexa_worker_boot.m"];
  args = char ("--norc", "--no-window-system", "-q", boot, target, errdir);
  own = {"OCTAVE_PATH", "PVMSPAWNWD"};
  own_values = cellfun (@getenv, own, "UniformOutput", false);
  own_exports = vexa_exported (own);
  restore = onCleanup (@() restore_environment (own, own_values, own_exports));
  setenv ("OCTAVE_PATH", regexprep (path (), ['^\.' pathsep()], ""));
  setenv ("PVMSPAWNWD", pwd ());
  vexa (301, "OCTAVE_PATH");
  vexa (301, "PVMSPAWNWD");
  setenv ("VEXA_WORKER_PATH", path ());
  setenv ("VEXA_WORKER_DIR", pwd ());
  setenv ("VEXA_WORKER_FILES", merge (files, "1", ""));
  setenv ("VEXA_WORKER_ERRDIR", merge (make_errdir, "make", ""));
  vexa (301, "VEXA_WORKER_PATH");
  vexa (301, "VEXA_WORKER_DIR");
  vexa (301, "VEXA_WORKER_FILES");
  vexa (301, "VEXA_WORKER_ERRDIR");
endfunction

## This Octave's variables as they were; the workers' own ones are not for
## programs run from here.
function restore_environment (names, values, exported)
  vexa_restore_environment (names, values, exported);
  cellfun (@unsetenv, {"VEXA_WORKER_PATH", "VEXA_WORKER_DIR", "VEXA_WORKER_FILES", "VEXA_WORKER_ERRDIR"});
endfunction
