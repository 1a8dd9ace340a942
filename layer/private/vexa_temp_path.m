function path = vexa_temp_path (kind, name, varargin)
  ## A file or folder of this user's own under TEMP, as the gateway makes its
  ## own (vexa(2014)): KIND "folder" or "file" makes a new one whose name
  ## is NAME and 12 random letters and digits, created exclusively, never
  ## through a link (a folder mode 0700, a file 0600 or the MODE given);
  ## "named" writes the file NAME itself into a private folder of this
  ## user's, replacing what is there without following it.
  ##   path = vexa_temp_path ("folder", name)
  ##   path = vexa_temp_path ("file", name, data, mode)
  ##   path = vexa_temp_path ("named", name, folder, data, mode)
  ## Raises vexa:tempFile with the reason when it cannot be made.
  PRIVATE_PATH = 2014;
  if (strcmp (kind, "named"))
    [path, why] = vexa (PRIVATE_PATH, kind, name, varargin{:});
  else
    [path, why] = vexa (PRIVATE_PATH, kind, name, "", varargin{:});
  endif
  if (isempty (path))
    error ("vexa:tempFile", "cannot make the %s %s...: %s", kind, name, why);
  endif
endfunction

%!test
%! d = vexa_temp_path ("folder", "vexa_test_");
%! unwind_protect
%!   assert (isfolder (d) && bitand (stat (d).mode, 511) == 448);
%!   f = vexa_temp_path ("named", "a.m", d, uint8 ("x = 1;"), 256);
%!   assert (fileread (f), "x = 1;");
%!   assert (bitand (stat (f).mode, 511), 256);
%! unwind_protect_cleanup
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (d, "s");
%! end_unwind_protect
%!error <no private folder> vexa_temp_path ("named", "a.m", "/", uint8 ("x"))
