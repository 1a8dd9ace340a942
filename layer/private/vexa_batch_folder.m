function folder = vexa_batch_folder (who, folder, make)
  ## The folder of the user's jobs, FOLDER (~/.vexa/jobs when empty), as an
  ## absolute name, checked by vexa_batch_owned, and the folders above it:
  ## none that another user could rearrange. With MAKE it is made where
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
  folder = above (who, folder);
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

## FOLDER with the folders above it resolved (links there are followed, the
## folder itself is not); vexa:jobFolder when one of them belongs to another
## user than this one or root, or others may write to it without the sticky
## bit (as /tmp has), so that someone could put another folder in its place.
function folder = above (who, folder)
  [real, base, ext] = fileparts (folder);
  rest = ["/" base ext];
  [up, err] = canonicalize_file_name (real);
  while (err != 0 && ! any (strcmp (real, {"/", ""})))   # folders still to make
    [real, base, ext] = fileparts (real);
    rest = ["/" base ext rest];
    [up, err] = canonicalize_file_name (real);
  endwhile
  folder = regexprep ([up rest], '^//', '/');
  while (true)
    [st, err] = lstat (up);
    if (err == 0 && ((st.uid != 0 && st.uid != geteuid ()) || (bitand (st.mode, 18) && ! bitand (st.mode, 512))))
      error ("vexa:jobFolder", ["%s: %s lies in %s, which another user %s: jobs are kept only where no one else " ...
                                "can move folders; choose another JobFolder"], who, folder, up, ...
             merge (st.uid != 0 && st.uid != geteuid (), "owns", "may write to"));
    endif
    if (any (strcmp (up, {"/", ""})))
      break;
    endif
    up = fileparts (up);
  endwhile
endfunction
