function [dir, files] = vexa_batch_job (who, folder, name)
  ## The folder of job NAME in the job folder FOLDER and the names of the
  ## files in it, each checked by vexa_batch_owned and to be one of a job's:
  ## its record (job), function and arguments (input), result and outcome,
  ## cancel mark, each try's claim and runner (claim.K, runner.K), and the
  ## new files that become them (.new.*). vexa:noJob when there is no such
  ## job.
  dir = [folder "/" name];
  [st, err] = lstat (dir);
  if (isempty (folder) || err != 0)
    error ("vexa:noJob", "%s: there is no job '%s'; vexa_batch_list () lists the jobs", who, name);
  endif
  vexa_batch_owned (who, dir, st, true);
  files = readdir (dir);
  files = files(! ismember (files, {".", ".."}))';
  known = regexp (files, '^(job|input|result|outcome|cancel|(claim|runner)\.[1-9][0-9]{0,3}|\.new\.[0-9a-f]{16})$', "once");
  strange = files(cellfun ("isempty", known));
  if (! isempty (strange))
    error ("vexa:jobFolder", "%s: %s holds files that are not a job's (%s); remove them, or choose another JobFolder", ...
           who, dir, strjoin (strange, ", "));
  endif
  for k = 1:numel (files)
    [st, err] = lstat ([dir "/" files{k}]);
    if (err == 0)                      # one that went meanwhile is not there to check
      vexa_batch_owned (who, [dir "/" files{k}], st, false);
    endif
  endfor
endfunction
