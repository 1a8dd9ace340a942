## -*- texinfo -*-
## @deftypefn {} {} vexa_at_exit ()
## What runs when an Octave that called @code{vexa_start} exits (registered
## with @code{atexit} then; not called by hand): a virtual machine that
## @code{vexa_start} started is halted, unless another program is enrolled in
## it (start it with @code{vexa_start ("Persist", true)} to keep it); one it
## joined, or keeps, this Octave leaves, so that the files of its direct
## routes go with it. While a job of @code{vexa_batch} started here runs,
## the machine stays: the job's runner halts it as it ends, if nothing else
## is enrolled then.
##
## @example
## @group
## vexa_start ();          # registers vexa_at_exit
## exit ();                # the daemon and the workers end too
## @end group
## @end example
## @seealso{vexa_start, vexa_halt}
## @end deftypefn

function vexa_at_exit ()
  try
    ## A job of vexa_batch that runs keeps the machine: its runner halts it.
    if (strcmp (vexa_exit_plan (), "halt") && ! vexa_batch_runners ("hand over"))
      vexa_halt ("IfAlone");
    endif
    if (vexa_member ())
      vexa (305);
    endif
    vexa (1303);                        # left on purpose: no alarm as the module goes
  catch
  end_try_catch
  vexa_pool ("forget");                 # the folder of a start of workers not waited for goes
  ## The srun launcher of a job (vexa_start made it, PVM_RSH names it) goes
  ## with the virtual machine.
  launcher = getenv ("PVM_RSH");
  [st, err] = lstat (launcher);
  if (! isempty (regexp (launcher, '/vexa_srun_[0-9_]+[A-Za-z0-9]{12}$', "once")) && err == 0 ...
      && S_ISREG (st.mode) && st.uid == geteuid () && exist (vexa_daemon_file (), "file") != 2)
    unlink (launcher);
  endif
endfunction
