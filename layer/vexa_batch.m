## -*- texinfo -*-
## @deftypefn  {} {@var{job} =} vexa_batch (@var{fun}, @var{nout}, @var{x1}, @dots{})
## @deftypefnx {} {@var{job} =} vexa_batch (@var{script})
## @deftypefnx {} {@var{job} =} vexa_batch (@dots{}, "Name", @var{name})
## @deftypefnx {} {@var{job} =} vexa_batch (@dots{}, "AttachedFiles", @var{files}, "Hosts", @var{hosts}, "Retries", @var{n}, "JobFolder", @var{folder})
## Run @code{@var{fun} (@var{x1}, @dots{})} for @var{nout} outputs, or the
## script @var{script} (its name or file), as a durable job: on a worker of
## its own, a runner, that does not end with this Octave, and kept on disk
## with its outputs, so that any Octave of the user's lists
## (@code{vexa_batch_list}) and fetches (@code{vexa_batch_fetch}) it, also
## after this one exited and after the virtual machine was halted. A
## script's job has one output: its workspace, as a structure.
##
## The options, name-value pairs after the arguments:
## @table @asis
## @item @qcode{"Name"}
## the job's name, a plain word (letters, digits, @code{_-.}), not used by
## a job in the folder (@code{vexa_batch_delete} frees one); by default one
## is made from the date.
## @item @qcode{"AttachedFiles"}
## files the runner gets first, as for @code{vexa_cellfun} (read again from
## the same place when the job is run again).
## @item @qcode{"Hosts"}
## host names the runner may start on (each try on the next); by default
## the daemons place it, inside a SLURM job on the job's nodes.
## @item @qcode{"Retries"}
## how often the job runs again when its runner or host dies (default 1);
## then it fails with @code{vexa:workerDied}.
## @item @qcode{"JobFolder"}
## where the jobs are kept (default @file{~/.vexa/jobs}): a folder of the
## user's own, made private (0700) where missing, each job a folder of its
## own there (0700) and its files private (0600). Every other function of
## jobs takes it too.
## @end table
##
## @var{job} is the job's line of @code{vexa_batch_list}. A virtual machine
## is started where none runs (@code{vexa_start}); while a job of this
## Octave runs, its exit does not halt the virtual machine: the job's
## runner does as it ends, if nothing else is enrolled then. Arguments and
## outputs are kept with @code{save -binary}, each file written whole under
## a new name and then renamed, so a crash never leaves half a file.
##
## @example
## @group
## vexa_batch (@@(n) sum (1:n), 1, 100, "Name", "sum100");
## exit                             # the job goes on; in a later Octave:
## out = vexa_batch_fetch ("sum100", 60)
##   @result{} out = @{ [1,1] = 5050 @}
## @end group
## @end example
## @seealso{vexa_batch_list, vexa_batch_fetch, vexa_batch_cancel, vexa_batch_delete, vexa_parfeval}
## @end deftypefn

function job = vexa_batch (fun, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  [spec, opts] = parse (fun, varargin);
  folder = vexa_batch_folder ("vexa_batch", opts.JobFolder, true);
  if (! vexa_member ())
    vexa_start ();
  endif
  dir = [folder "/" opts.Name];
  [~, err] = lstat (dir);
  taken = err == 0;
  if (! taken)
    old = umask (77);                  # 0077 (umask reads its digits as octal)
    [made, msg] = mkdir (dir);
    umask (old);
    taken = ! made || ! isempty (msg);  # made by another Octave meanwhile: "directory exists"
  endif
  if (! taken)
    ## The function and arguments apart from the job's record, which every
    ## look at the job reads; the record last: a job without it is still
    ## being submitted.
    try
      vexa_batch_write ([dir "/input"], struct ("fun", spec.fun, "args", {spec.args}), false);
      vexa_batch_write ([dir "/job"], rmfield (spec, {"fun", "args"}), true);
    catch err
      remove (dir);
      error ("vexa:badArgument", "vexa_batch: the job's function and arguments could not be kept on disk: %s", err.message);
    end_try_catch
  endif
  if (taken)
    error ("vexa:nameTaken", "vexa_batch: a job '%s' is in %s already; vexa_batch_delete (\"%s\") removes it, or choose another Name", ...
           opts.Name, folder, opts.Name);
  endif
  try
    vexa_batch_start ("vexa_batch", dir, rmfield (spec, {"fun", "args"}), 1);
  catch err
    remove (dir);                      # a job that never ran is not kept
    rethrow (err);
  end_try_catch
  job = vexa_batch_state ("vexa_batch", folder, opts.Name);
endfunction

## The job DIR, which this call made, gone again.
function remove (dir)
  files = readdir (dir);
  for k = 1:numel (files)
    if (! any (strcmp (files{k}, {".", ".."})))
      [~] = unlink ([dir "/" files{k}]);
    endif
  endfor
  [~] = rmdir (dir);
endfunction

function [spec, opts] = parse (fun, args)
  names = {"Name", "AttachedFiles", "Hosts", "Retries", "JobFolder"};
  opts = struct ("Name", [], "AttachedFiles", {{}}, "Hosts", {{}}, "Retries", 1, "JobFolder", "");
  while (numel (args) >= 2 && ischar (args{end - 1}) && any (strcmpi (args{end - 1}, names)))
    opts.(names{strcmpi (args{end - 1}, names)}) = args{end};
    args(end - 1:end) = [];
  endwhile
  spec = struct ("key", "", "name", "", "fun", [], "nout", 0, "args", {{}}, "script", "", "submitted", now (), ...
                 "retries", 0, "hosts", {{}}, "files", {{}}, "folder", pwd (), "path", path ());
  if (ischar (fun) && isempty (args))
    file = fun;
    if (! any (file == "/"))
      file = which (fun);
    endif
    if (isempty (file) || exist (file, "file") != 2)
      error ("vexa:badArgument", "vexa_batch: '%s' is no script on the path or file; give its name or file", fun);
    endif
    spec.script = make_absolute_filename (file);
  else
    if (ischar (fun))
      fun = str2func (fun);
    endif
    if (! is_function_handle (fun) || isempty (args))
      error ("vexa:badArgument", "vexa_batch: call it as vexa_batch (FUN, NOUT, X1, ...) or vexa_batch (SCRIPT)");
    endif
    nout = args{1};
    if (! (isnumeric (nout) && isscalar (nout) && isreal (nout) && nout >= 0 && nout == fix (nout)))
      error ("vexa:badArgument", "vexa_batch: NOUT must be a whole number of outputs, 0 or more");
    endif
    spec.fun = fun;
    spec.nout = double (nout);
    spec.args = args(2:end);
  endif
  if (isnumeric (opts.Name) && isempty (opts.Name))   # not given
    opts.Name = sprintf ("job-%s-%d-%04d", datestr (now (), "yyyymmdd-HHMMSS"), getpid (), randi (9999));
  endif
  spec.name = vexa_batch_name ("vexa_batch", opts.Name);
  r = opts.Retries;
  if (! (isnumeric (r) && isscalar (r) && isreal (r) && r >= 0 && r == fix (r) && r < 1000))
    error ("vexa:badArgument", "vexa_batch: Retries must be a whole number, 0 or more");
  endif
  spec.retries = double (r);
  if (ischar (opts.Hosts)), opts.Hosts = cellstr (opts.Hosts); endif
  if (! iscellstr (opts.Hosts))
    error ("vexa:badArgument", "vexa_batch: Hosts must be a cell array of host names");
  endif
  spec.hosts = opts.Hosts(:)';
  if (ischar (opts.AttachedFiles)), opts.AttachedFiles = {opts.AttachedFiles}; endif
  if (! iscellstr (opts.AttachedFiles))
    error ("vexa:badArgument", "vexa_batch: AttachedFiles must be a file name or a cell array of them");
  endif
  spec.files = cellfun (@make_absolute_filename, opts.AttachedFiles(:)', "UniformOutput", false);
  spec.key = sprintf ("%s-%d-%.6f-%d", gethostname (), getpid (), now (), randi (2^31));
endfunction
