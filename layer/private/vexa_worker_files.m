function folder = vexa_worker_files (m)
  ## The attached files a worker got (m.names, m.data, m.if_missing, and
  ## m.modes, each file's mode), written into its own folder, which goes to
  ## the front of its path; a file marked if_missing (the function's own file)
  ## only when this host cannot see that function. The folder is made when a
  ## file is first written: a new private one (vexa_temp_path), named
  ## vexa_files_<pid>_... so that the pool can tell whose it is should this
  ## worker be killed; it is removed when the worker ends
  ## (vexa_worker_files ("remove")). FOLDER is "" while there is none. Names
  ## are plain file names: anything else is refused.
  persistent made = "";
  folder = made;
  if (ischar (m) && strcmp (m, "remove"))
    ## Removed here, with no function still to be found: the folder this
    ## worker is in may be gone by now, and a lookup would fail.
    vexa_remove_folder (made);
    made = "";
    return;
  endif
  n = numel (m.names);
  if (! (iscellstr (m.names) && iscell (m.data) && numel (m.data) == n && islogical (m.if_missing) ...
         && numel (m.if_missing) == n && (! isfield (m, "modes") || (isnumeric (m.modes) && numel (m.modes) == n))))
    error ("vexa:badMessage", "attached files: the message is not a list of names and contents");
  endif
  wrote = false;
  for k = 1:n
    name = m.names{k};
    if (isempty (regexp (name, '^[A-Za-z0-9_+-][A-Za-z0-9_.+-]*$', "once")) || ! isa (m.data{k}, "uint8"))
      error ("vexa:badMessage", "attached files: '%s' is no plain file name", name);
    endif
    [~, base, ext] = fileparts (name);
    ## Looked for on the path alone: asking the function table (which,
    ## exist) would keep a function file edited since from being read again.
    ## A copy written here before is kept up to date.
    seen = file_in_loadpath (name);
    if (m.if_missing(k) && ! (strcmp (ext, ".m") && (isempty (seen) || strcmp (fileparts (seen), made))))
      continue;
    endif
    if (isempty (made))
      made = vexa_temp_path ("folder", sprintf ("vexa_files_%d_", getpid ()));
    endif
    mode = 384;                       # 0600, or the original's own when narrower
    if (isfield (m, "modes")), mode = bitand (double (m.modes(k)), 384); endif
    vexa_temp_path ("named", name, made, m.data{k}, mode);
    if (strcmp (ext, ".m"))
      clear (base);                   # an older definition of it goes
    endif
    wrote = true;
  endfor
  folder = made;
  if (wrote)
    addpath (folder);
    rehash ();
    ## An attached data file is meant to be found on the path: load says
    ## nothing of it at every item.
    warning ("off", "Octave:data-file-in-path");
  endif
endfunction
