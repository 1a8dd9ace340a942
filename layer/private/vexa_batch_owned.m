function vexa_batch_owned (who, file, st, folder)
  ## Refuses FILE (vexa:jobFolder), whose lstat is ST, unless it is a folder
  ## (FOLDER true) or a plain file of this user's own, no link, that no one
  ## else may write to: what a job folder holds is read back as trusted.
  if (S_ISLNK (st.mode))
    why = "is a symbolic link";
  elseif (folder && ! S_ISDIR (st.mode))
    why = "is no folder";
  elseif (! folder && ! S_ISREG (st.mode))
    why = "is no plain file";
  elseif (st.uid != geteuid ())
    why = sprintf ("belongs to another user (uid %d)", st.uid);
  elseif (bitand (st.mode, 18))        # 0022: group or others may write
    why = sprintf ("may be written by others (%s)", strtrim (st.modestr));
  else
    return;
  endif
  error ("vexa:jobFolder", ["%s: %s %s: jobs are kept only in folders and files of your own that no one " ...
                            "else may write to (mode 0700); remove it, or choose another JobFolder"], who, file, why);
endfunction
