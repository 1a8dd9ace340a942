function folder = vexa_batch_folder (who, folder, make)
  ## The folder of the user's jobs, FOLDER (~/.vexa/jobs when empty), as an
  ## absolute name, checked by vexa_batch_owned. With MAKE it is made where
  ## missing, private (0700, and so are the folders made above it); without,
  ## a missing one gives "" (there are no jobs).
  if (isempty (folder))
    if (isempty (getenv ("HOME")))
      error ("vexa:jobFolder", "%s: HOME is not set: name a folder for the jobs with JobFolder", who);
    endif
    folder = fullfile (getenv ("HOME"), ".vexa", "jobs");
  elseif (! (ischar (folder) && rows (folder) == 1))
    error ("vexa:badArgument", "%s: JobFolder must be the name of a folder", who);
  endif
  folder = regexprep (make_absolute_filename (folder), '(.)/+$', '$1');
  [st, err] = lstat (folder);
  if (err != 0)
    if (! make)
      folder = "";
      return;
    endif
    old = umask (77);                  # 0077 (umask reads its digits as octal)
    [ok, msg] = mkdir (folder);
    umask (old);
    if (! ok)
      error ("vexa:jobFolder", "%s: could not make the job folder %s (%s); choose another JobFolder", who, folder, msg);
    endif
    [st, err] = lstat (folder);
  endif
  vexa_batch_owned (who, folder, st, true);
endfunction
