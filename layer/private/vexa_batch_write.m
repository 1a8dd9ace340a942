function written = vexa_batch_write (file, record, exclusive)
  ## RECORD (a structure) saved as FILE, in a job's folder, whole or not at
  ## all: into a new file of a random name beside it (0600), then put in
  ## place by rename, or with EXCLUSIVE by link, which leaves a FILE that is
  ## there already as it is (WRITTEN false: another process wrote it first).
  ## A crash midway leaves only the new file, which no reader takes.
  [fid, msg] = fopen ("/dev/urandom", "r");
  if (fid < 0)
    error ("vexa:jobFolder", "vexa_batch: no random name for a new file (%s)", msg);
  endif
  new = [fileparts(file) "/.new." sprintf("%02x", fread (fid, 8, "uint8"))];
  fclose (fid);
  old = umask (77);                    # 0077 (umask reads its digits as octal)
  try
    save ("-binary", new, "-struct", "record");
  catch err
    umask (old);
    [~] = unlink (new);
    rethrow (err);
  end_try_catch
  umask (old);
  if (exclusive)
    written = link (new, file) == 0;
    [~] = unlink (new);
  else
    [status, msg] = rename (new, file);
    if (status != 0)
      [~] = unlink (new);
      error ("vexa:jobFolder", "vexa_batch: could not write %s (%s); check the job folder's space and permissions", file, msg);
    endif
    written = true;
  endif
endfunction
