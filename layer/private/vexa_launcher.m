function how = vexa_launcher (how, job, hosts)
  ## Makes PVM start the daemons of HOSTS the way HOW says, before the first
  ## daemon starts (it reads PVM_RSH once): "ssh" leaves PVM's remote shell
  ## as it is; "srun" makes it a job step on the named node, for clusters
  ## that allow no ssh between nodes; "auto" takes ssh where a login to the
  ## first of HOSTS works without a password, else srun inside a job.
  ## Returns the launcher taken.
  if (strcmp (how, "auto"))
    how = "ssh";
    if (job.inside && ! login_works (hosts{1}))
      how = "srun";
    endif
  endif
  if (strcmp (how, "srun"))
    setenv ("PVM_RSH", srun_shell (job.id));
  endif
endfunction

## A login the way PVM makes it, given 15 seconds; ssh is kept from asking
## for a password.
function ok = login_works (host)
  [rsh, quiet] = vexa_remote_shell ();
  ok = system (sprintf ("timeout 15 %s %s %s -n true </dev/null >/dev/null 2>&1", ...
                        quote (rsh), quiet, quote (host))) == 0;
endfunction

## PVM calls its remote shell as `RSH HOST [-l USER] [-n] COMMAND`; this one
## runs COMMAND as a job step of one task on HOST. The daemon it starts
## detaches from the step; it ends with the job's first daemon, which ends
## with the job. The script is a new private file (vexa_temp_path): the job
## id that goes into it was checked by vexa_allocation, and its own path,
## which PVM runs, holds no character a shell would read.
function file = srun_shell (id)
  text = ["#!/bin/sh\n", ...
          "# PVM's remote shell inside SLURM job " id ": a job step on the named node.\n", ...
          "host=$1; shift\n", ...
          "while [ $# -gt 0 ]; do case \"$1\" in -l) shift 2 ;; -n) shift ;; *) break ;; esac; done\n", ...
          "exec srun --overlap --nodes=1 --ntasks=1 --nodelist=\"$host\" --job-name=vexa-pvmd ", ...
          "--input=none --quiet /bin/sh -c \"$*\"\n"];
  if (isempty (regexp (getenv ("TEMP"), '^[A-Za-z0-9_./+-]+$', "once")))
    error ("vexa:slurm", "vexa_start: TEMP '%s' is no plain path (letters, digits and _ . / + -): PVM runs the srun launcher from there", ...
           undo_string_escapes (getenv ("TEMP")));
  endif
  file = vexa_temp_path ("file", sprintf ("vexa_srun_%s_", id), text, 448);   # 0700: PVM runs it
endfunction

function q = quote (s)
  q = ["'", strrep(s, "'", "'\\''"), "'"];
endfunction
