## -*- texinfo -*-
## @deftypefn {} {} vexa_batch_runner ()
## What the worker that runs a job of @code{vexa_batch} runs (started by it,
## or by whoever lists or fetches a job whose runner died; not called by
## hand: it refuses to run when it was not started so). It records its pid
## and host in the job's folder, runs the job's function or script there,
## and writes its outputs or its error as the job's result. It does not end
## with the Octave that started it; at its end it halts the virtual machine
## when that Octave left it to do so and nothing else is enrolled.
##
## @example
## job = vexa_batch (@@rand, 1, 3, "Name", "r3");   # starts one
## @end example
## @seealso{vexa_batch, vexa_batch_fetch}
## @end deftypefn

function vexa_batch_runner ()
  dir = getenv ("VEXA_BATCH_JOB");
  k = str2double (getenv ("VEXA_BATCH_TRY"));
  if (isempty (dir) || ! (k >= 1 && k == fix (k)) || ! vexa_member () || vexa (401) < 0)
    error ("vexa:badArgument", ["vexa_batch_runner: it runs a job of vexa_batch as the worker that " ...
                                "vexa_batch starts; submit work with vexa_batch (FUN, NOUT, ...)"]);
  endif
  unsetenv ("VEXA_BATCH_JOB");         # not for the programs the job runs
  unsetenv ("VEXA_BATCH_TRY");
  parent = vexa (401);
  [folder, name, ext] = fileparts (dir);
  name = [name ext];
  dir = vexa_batch_job ("vexa_batch_runner", folder, name);
  me = vexa_batch_process ();
  vexa_batch_write (sprintf ("%s/runner.%d", dir, k), struct ("tid", vexa (400), "pid", me.pid, "host", me.host, ...
                                                              "boot", me.boot, "start", me.start, "at", now (), ...
                                                              "vm", vexa_batch_machine ()), true);
  spec = vexa_batch_read ("vexa_batch_runner", [dir "/job"], {"key", "nout", "script", "folder", "path"});
  input = vexa_batch_read ("vexa_batch_runner", [dir "/input"], {"fun", "args"});
  spec.fun = input.fun;
  spec.args = input.args;
  clear input;
  if (exist ([dir "/cancel"], "file") || exist ([dir "/result"], "file"))
    return;
  endif
  if (! strcmp (path (), spec.path))   # the submitter's, where another Octave started it again
    warning ("off", "Octave:addpath-doesnt-exist", "local");
    attached = vexa_worker_files (struct ("names", {{}}, "data", {{}}, "if_missing", false (1, 0)));
    path (spec.path);
    if (! isempty (attached))
      addpath (attached);              # the attached files stay in front
    endif
  endif
  if (isfolder (spec.folder))
    cd (spec.folder);
  endif
  result = vexa_batch_work (spec);
  try
    if (still_ours (dir, spec.key))
      vexa_batch_finish (dir, result);
    endif
  catch err                            # outputs that cannot be kept on disk
    why = ["vexa_batch: the job's outputs could not be kept (" err.message ...
           "); return values that save -binary can write (no classdef objects)"];
    result.ok = false;
    result.outputs = {};
    result.error = struct ("message", why, "identifier", "vexa:badOutput");
    if (still_ours (dir, spec.key))
      vexa_batch_finish (dir, result);
    endif
  end_try_catch
  ## The Octave that started the machine left it running for its jobs: the
  ## last runner to end halts it.
  P = vexa_protocol ();
  ctx = vexa (112, 0);
  [told, ~, status, from] = vexa (2001, parent, P.BATCH_HALT, 0);
  vexa (112, ctx);
  if (status == 0 && from == parent && isequal (told, true))
    vexa_halt ("IfAlone");
  endif
endfunction

## The job in DIR is still the one this runner started (not deleted, and
## its name taken again, meanwhile).
function yes = still_ours (dir, key)
  now_there = vexa_batch_read ("vexa_batch_runner", [dir "/job"], {"key"});
  yes = ! isempty (now_there) && isequal (now_there.key, key);
endfunction
