function vexa_remove_folder (folder)
  ## FOLDER and everything in it gone, without a question; nothing when it
  ## is not there, or is a link, or is not this user's (a name that shows in
  ## a worker's arguments could have been planted).
  [st, err] = lstat (folder);
  if (err == 0 && S_ISDIR (st.mode) && st.uid == geteuid ())
    confirm_recursive_rmdir (false, "local");
    rmdir (folder, "s");
  endif
endfunction
