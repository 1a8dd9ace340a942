function folder = vexa_batch_option (who, args)
  ## The "JobFolder", FOLDER option of the functions that look at jobs
  ## ("" when not given: the default folder); vexa:badArgument for others.
  folder = "";
  if (isempty (args))
    return;
  elseif (numel (args) == 2 && ischar (args{1}) && strcmpi (args{1}, "JobFolder"))
    folder = args{2};
    if (! (ischar (folder) && rows (folder) == 1 && ! isempty (folder)))
      error ("vexa:badArgument", "%s: JobFolder must be the name of a folder", who);
    endif
  else
    error ("vexa:badArgument", "%s: the only option is \"JobFolder\", FOLDER", who);
  endif
endfunction

%!assert (vexa_batch_option ("t", {}), "")
%!assert (vexa_batch_option ("t", {"jobfolder", "/x"}), "/x")
%!error <only option> vexa_batch_option ("t", {"Hosts", {}})
%!error <only option> vexa_batch_option ("t", {"JobFolder"})
%!error <name of a folder> vexa_batch_option ("t", {"JobFolder", 3})
