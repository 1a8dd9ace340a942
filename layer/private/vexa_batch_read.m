function record = vexa_batch_read (who, file, fields)
  ## The record FILE of a job's folder holds, checked to be a structure with
  ## FIELDS (a cell of names); [] when there is no FILE; vexa:jobFolder when
  ## it cannot be read as one (damaged, or not a job's).
  record = [];
  [~, err] = lstat (file);
  if (err != 0)
    return;
  endif
  try
    record = load ("-binary", file);
    good = isstruct (record) && isscalar (record) && all (isfield (record, fields));
  catch
    good = false;
  end_try_catch
  if (! good)
    error ("vexa:jobFolder", "%s: %s is no record of a job (damaged?); vexa_batch_delete removes the job", who, file);
  endif
endfunction
