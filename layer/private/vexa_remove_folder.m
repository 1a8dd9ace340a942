function vexa_remove_folder (folder)
  ## FOLDER and everything in it gone, without a question; nothing when it
  ## is not there.
  if (isfolder (folder))
    confirm_recursive_rmdir (false, "local");
    rmdir (folder, "s");
  endif
endfunction
