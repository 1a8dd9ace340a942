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

%!test
%! me = geteuid ();
%! st = @(mode, uid) struct ("mode", mode, "uid", uid, "modestr", "");
%! vexa_batch_owned ("t", "f", st (16832, me), true);      # 040700: a private folder
%! vexa_batch_owned ("t", "f", st (33152, me), false);     # 0100600: a private file
%! vexa_batch_owned ("t", "f", st (16877, me), true);      # 040755: others may read, not write
%!test
%! me = geteuid ();
%! st = @(mode, uid) struct ("mode", mode, "uid", uid, "modestr", "");
%! bad = {st(16832, me + 1), true, "another user"; st(16888, me), true, "written by others";
%!        st(16834, me), true, "written by others"; st(41471, me), true, "symbolic link";
%!        st(33152, me), true, "no folder"; st(16832, me), false, "no plain file"};
%! for k = 1:rows (bad)
%!   try
%!     vexa_batch_owned ("t", "f", bad{k, 1:2});
%!     error ("refused nothing");
%!   catch err
%!     assert (err.identifier, "vexa:jobFolder");
%!     assert (! isempty (strfind (err.message, bad{k, 3})), err.message);
%!   end_try_catch
%! endfor
