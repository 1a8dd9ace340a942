function [entry, ended] = vexa_batch_state (who, folder, name)
  ## Job NAME of the job folder FOLDER as it stands, looked after on the way:
  ## a job whose runner is gone is started again while it has tries left
  ## (1 + Retries), from this Octave where it is in a virtual machine (else
  ## it shows "queued" until an Octave that is looks), and then fails with
  ## vexa:workerDied. ENTRY is its line of vexa_batch_list; ENDED whether
  ## it has a result (it finished or failed).
  ##   queued -> running -> finished | failed      (cancelled from either)
  ##              ^  | runner gone, tries left
  ##              +--+
  [dir, files] = vexa_batch_job (who, folder, name);
  entry = struct ("Name", name, "State", "queued", "Submitted", NaN, "Finished", NaN, "Host", "", "Pid", NaN);
  ended = false;
  spec = vexa_batch_read (who, [dir "/job"], {"key", "submitted", "retries", "hosts", "files"});
  if (isempty (spec))
    return;                            # still being submitted
  endif
  entry.Submitted = spec.submitted;
  tries = regexp (files, '^claim\.(\d+)$', "tokens", "once");
  k = max ([0, cellfun(@(t) str2double (t{1}), tries(! cellfun ("isempty", tries)))]);
  runner = [];
  if (k > 0)
    runner = vexa_batch_read (who, sprintf ("%s/runner.%d", dir, k), {"tid", "pid", "host", "boot", "start", "vm"});
    if (! isempty (runner))
      entry.Host = runner.host;
      entry.Pid = runner.pid;
    endif
  endif
  cancel = vexa_batch_read (who, [dir "/cancel"], {"at"});
  if (any (strcmp (files, "result")))
    outcome = vexa_batch_read (who, [dir "/outcome"], {"ok", "finished"});
    if (isempty (outcome))
      outcome = vexa_batch_read (who, [dir "/result"], {"ok", "finished"});
    endif
    entry.State = merge (isequal (outcome.ok, true), "finished", "failed");
    entry.Finished = outcome.finished;
    ended = true;
    return;
  elseif (! isempty (cancel))
    entry.State = "cancelled";
    entry.Finished = cancel.at;
    return;
  endif
  entry.State = "running";
  if (k > 0)
    claim = vexa_batch_read (who, sprintf ("%s/claim.%d", dir, k), {"at"});
    if (vexa_batch_alive (runner, claim.at))
      return;
    endif
  endif
  if (k < 1 + spec.retries)
    if (! vexa_member ())
      entry.State = "queued";          # an Octave in a virtual machine runs it when it looks
      return;
    endif
    try
      vexa_batch_start (who, dir, spec, k + 1);   # or another Octave that looked claimed it first
      entry.Host = "";
      entry.Pid = NaN;
      return;
    catch err
      failed = err;                    # no runner could start: the job fails with why
    end_try_catch
  else
    where = "";
    if (! isempty (runner)), where = sprintf (" (last on %s, pid %d)", runner.host, runner.pid); endif
    failed = struct ("message", sprintf (["%s: the runner of job '%s' died %d times%s: its worker or host " ...
                                          "died; submit it again"], who, name, k, where), "identifier", "vexa:workerDied");
  endif
  record = struct ("ok", false, "outputs", {{}}, "error", struct ("message", failed.message, "identifier", failed.identifier), ...
                   "finished", now (), "host", "", "key", spec.key);
  vexa_batch_finish (dir, record);
  [entry, ended] = vexa_batch_state (who, folder, name);
endfunction
