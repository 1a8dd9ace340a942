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
  ## come back with RESTORE.
  octave = fullfile (OCTAVE_HOME (), "bin", "octave-cli");
  boot = fullfile (fileparts (fileparts (mfilename ("fullpath"))), "vexa_worker_boot.m");
  args = char ("--norc", "--no-window-system", "-q", boot, target, errdir);
  own_path = getenv ("OCTAVE_PATH");
  own_export = any (strcmp (strsplit (getenv ("PVM_EXPORT"), ":"), "OCTAVE_PATH"));
  restore = onCleanup (@() restore_environment (own_path, own_export));
  setenv ("OCTAVE_PATH", regexprep (path (), ['^\.' pathsep()], ""));
  vexa (301, "OCTAVE_PATH");
  setenv ("VEXA_WORKER_PATH", path ());
  setenv ("VEXA_WORKER_DIR", pwd ());
  setenv ("VEXA_WORKER_FILES", merge (files, "1", ""));
  setenv ("VEXA_WORKER_ERRDIR", merge (make_errdir, "make", ""));
  vexa (301, "VEXA_WORKER_PATH");
  vexa (301, "VEXA_WORKER_DIR");
  vexa (301, "VEXA_WORKER_FILES");
  vexa (301, "VEXA_WORKER_ERRDIR");
endfunction

## This Octave's OCTAVE_PATH as it was, and whether tasks got it; the
## workers' own variables are not for programs run from here.
function restore_environment (value, exported)
  if (isempty (value))
    unsetenv ("OCTAVE_PATH");
  else
    setenv ("OCTAVE_PATH", value);
  endif
  if (! exported)
    vexa (302, "OCTAVE_PATH");
  endif
  cellfun (@unsetenv, {"VEXA_WORKER_PATH", "VEXA_WORKER_DIR", "VEXA_WORKER_FILES", "VEXA_WORKER_ERRDIR"});
endfunction
