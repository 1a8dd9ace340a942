## The script every worker started by vexa_spawn runs first: this Octave's
## path and folder from the spawning one, then the target. An error before
## the worker joined goes into the folder the spawner named (the spawner
## shows it); on another host, where that folder is not, it is sent to the
## spawner (SPAWN_ERROR, with the folder's name, which the spawner checks). One
## after goes to the standard error, which the daemon logs.
if (isempty (getenv ("VEXA_WORKER_PATH")) || numel (argv ()) < 2)   # not a worker vexa started
  error ("vexa:internal", ["vexa_worker_boot: this script starts the workers that vexa_spawn and the " ...
                           "pool make; it is not for running by hand (it would end this Octave)"]);
endif
crash_dumps_octave_core (false);       # a halt ends workers with SIGTERM: no workspace file
sigterm_dumps_octave_core (false);     # in the folder they started in
sighup_dumps_octave_core (false);
if (regexp (getenv ("LD_PRELOAD"), '(^|/)vexa_entropy\.so$', "once"))
  unsetenv ("LD_PRELOAD");             # for this Octave's start only, not for programs it runs
endif
vexa_boot_args = argv ();
vexa_boot_errdir = vexa_boot_args{end};
vexa_boot_joined = false;
vexa_boot_target = vexa_boot_args{end - 1};
try
  ## Octave built the spawner's path from OCTAVE_PATH as it started, unless
  ## folders are missing on this host or the order differs.
  if (! isempty (getenv ("VEXA_WORKER_PATH")) && ! strcmp (path (), getenv ("VEXA_WORKER_PATH")))
    path (getenv ("VEXA_WORKER_PATH"));
  endif
  if (isfolder (getenv ("VEXA_WORKER_DIR")) && ! strcmp (pwd (), getenv ("VEXA_WORKER_DIR")))
    cd (getenv ("VEXA_WORKER_DIR"));   # where the daemon could not start it there
  endif
  ## exist answers at once for a file, a MEX file or a built-in; which (some
  ## milliseconds, part of every worker's start) is asked only for the rest,
  ## such as a package's function.
  vexa_boot_found = @(name) any (exist (name) == [2 3 5 103]) || ! isempty (which (name)) || exist (name, "file") == 2;
  vexa_boot_files = ! isempty (getenv ("VEXA_WORKER_FILES"));
  if (! vexa_boot_files && ! vexa_boot_found (vexa_boot_target))
    error ("vexa:spawnFailed", "'%s' is no function or script on this worker's path", vexa_boot_target);
  endif
  vexa (201, 3, 0);
  vexa_temp_dir ();                    # for the images of handles among items and results
  if (vexa (400) <= 0)                 # its daemon gone (halted or killed) while it started:
    exit (0);                          # no one to work for or to tell, nothing to leave behind
  endif
  vexa_boot_joined = true;
  if (vexa_boot_files)                 # the attached files come from the spawner once all joined
    [vexa_boot_m, ~, vexa_boot_status] = vexa (2001, vexa (401), vexa_protocol ().FILES, 120);
    if (vexa_boot_status != 0)
      error ("vexa:spawnFailed", "the attached files did not come from the spawner within 120 s");
    endif
    vexa_worker_files (vexa_boot_m);
    if (! vexa_boot_found (vexa_boot_target))
      error ("vexa:spawnFailed", "'%s' is no function or script on this worker's path", vexa_boot_target);
    endif
  endif
  if (exist (vexa_boot_target, "file") == 2 && any (vexa_boot_target == filesep ()))
    run (vexa_boot_target);
  else
    feval (vexa_boot_target);
  endif
catch vexa_boot_err
  vexa_boot_fid = -1;
  if (! vexa_boot_joined && strcmp (getenv ("VEXA_WORKER_ERRDIR"), "make") && ! isfolder (vexa_boot_errdir))
    vexa_boot_mask = umask (77);       # (read as octal) private, 0700: a spawner on this host that made no folder beforehand
    [~] = mkdir (vexa_boot_errdir);
    umask (vexa_boot_mask);
  endif
  ## Only a private folder of this user's: its name shows in this process's
  ## arguments, and a folder or link planted there is someone else's.
  [vexa_boot_st, vexa_boot_e] = lstat (vexa_boot_errdir);
  if (! vexa_boot_joined && vexa_boot_e == 0 && S_ISDIR (vexa_boot_st.mode) && vexa_boot_st.uid == geteuid () ...
      && bitand (vexa_boot_st.mode, 63) == 0)
    vexa_boot_fid = fopen (fullfile (vexa_boot_errdir, sprintf ("%d.err", getpid ())), "w");
  elseif (! vexa_boot_joined && exist ("vexa") == 3)
    try
      vexa_boot_joined = vexa (400) > 0;
      vexa (2000, vexa (401), vexa_protocol ().SPAWN_ERROR, struct ("spawn", vexa_boot_errdir, "host", gethostname (), ...
                                            "message", vexa_boot_err.message));
    catch
    end_try_catch
  endif
  if (vexa_boot_fid < 0)
    vexa_boot_fid = stderr;
  endif
  fprintf (vexa_boot_fid, "%s\n", vexa_boot_err.message);
  if (vexa_boot_fid != stderr)
    fclose (vexa_boot_fid);
  endif
end_try_catch
vexa_worker_files ("remove");
if (vexa_boot_joined)
  vexa (305);                          # leaving enrols a task that never joined
endif
exit (0);
