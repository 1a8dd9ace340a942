function folder = vexa_worker_files (m)
  ## The attached files a worker got (m.names, m.data, m.if_missing), written
  ## into its own folder, which goes to the front of its path; a file marked
  ## if_missing (the function's own file) only when this host cannot see that
  ## function. The folder is made when a file is written, and removed when
  ## the worker ends (vexa_worker_files ("remove")); FOLDER is "" while
  ## there is none. Names are plain file names: anything else is refused.
  folder = fullfile (tempdir (), sprintf ("vexa_files_%d", getpid ()));
  if (ischar (m) && strcmp (m, "remove"))
    ## Removed here, with no function still to be found: the folder this
    ## worker is in may be gone by now, and a lookup would fail.
    if (isfolder (folder))
      confirm_recursive_rmdir (false, "local");
      rmdir (folder, "s");
    endif
    return;
  endif
  if (! (iscellstr (m.names) && iscell (m.data) && numel (m.data) == numel (m.names) ...
         && islogical (m.if_missing) && numel (m.if_missing) == numel (m.names)))
    error ("vexa:badMessage", "attached files: the message is not a list of names and contents");
  endif
  wrote = false;
  for k = 1:numel (m.names)
    name = m.names{k};
    if (isempty (regexp (name, '^[A-Za-z0-9_+-][A-Za-z0-9_.+-]*$', "once")) || ! isa (m.data{k}, "uint8"))
      error ("vexa:badMessage", "attached files: '%s' is no plain file name", name);
    endif
    [~, base, ext] = fileparts (name);
    ## Looked for on the path alone: asking the function table (which,
    ## exist) would keep a function file edited since from being read again.
    ## A copy written here before is kept up to date.
    seen = file_in_loadpath (name);
    if (m.if_missing(k) && ! (strcmp (ext, ".m") && (isempty (seen) || strcmp (fileparts (seen), folder))))
      continue;
    endif
    if (! isfolder (folder))
      mkdir (folder);
    endif
    fid = fopen (fullfile (folder, name), "w");
    if (fid < 0)
      error ("vexa:badMessage", "attached files: cannot write %s", fullfile (folder, name));
    endif
    fwrite (fid, m.data{k}, "uint8");
    fclose (fid);
    if (strcmp (ext, ".m"))
      clear (base);                   # an older definition of it goes
    endif
    wrote = true;
  endfor
  if (! isfolder (folder))
    folder = "";
  elseif (wrote)
    addpath (folder);
    rehash ();
  endif
endfunction
