## -*- texinfo -*-
## @deftypefn  {} {@var{jobs} =} vexa_batch_list ()
## @deftypefnx {} {@var{jobs} =} vexa_batch_list ("JobFolder", @var{folder})
## List the jobs of @code{vexa_batch} kept in the job folder (by default
## @file{~/.vexa/jobs}), from any Octave of the user's, also after the one
## that submitted them exited and after their virtual machine was halted.
##
## @var{jobs} is a column struct array, one element a job in the order of
## their names, with the fields
## @table @code
## @item Name
## the job's name;
## @item State
## @qcode{"queued"}, @qcode{"running"}, @qcode{"finished"}, @qcode{"failed"}
## or @qcode{"cancelled"};
## @item Submitted
## @itemx Finished
## when it was submitted, and when it ended, as serial date numbers
## (@code{now}, read them with @code{datestr}); @code{Finished} is NaN
## while it has not ended;
## @item Host
## @itemx Pid
## the host and the process id of its runner (the latest one), @qcode{""}
## and NaN before it has one.
## @end table
##
## Looking at a running job whose runner is gone (its worker was killed,
## or its host died) starts it again, once by default (vexa_batch's
## @qcode{"Retries"}), in this Octave's virtual machine (outside one, the
## job shows @qcode{"queued"} until an Octave in one looks), and then marks
## it failed with @code{vexa:workerDied}. A runner on this machine is
## looked for by its pid (and the time it started); one on another host in
## the daemons' task list, from an Octave in its virtual machine only (from
## elsewhere it counts as running): a host that died is noticed once the
## daemons give it up, some minutes later. A job folder, or a job's folder
## or file, that is not the user's own, is a link, or that others may write
## to is refused (@code{vexa:jobFolder}), as are files in it that are not a
## job's.
##
## @example
## @group
## jobs = vexa_batch_list ();
## printf ("%s %s\n", [@{jobs.Name@}; @{jobs.State@}]@{:@});
## @end group
## @end example
## @seealso{vexa_batch, vexa_batch_fetch, vexa_batch_cancel, vexa_batch_delete}
## @end deftypefn

function jobs = vexa_batch_list (varargin)
  folder = vexa_batch_folder ("vexa_batch_list", vexa_batch_option ("vexa_batch_list", varargin), false);
  jobs = reshape (struct ("Name", {}, "State", {}, "Submitted", {}, "Finished", {}, "Host", {}, "Pid", {}), 0, 1);
  if (isempty (folder))
    return;
  endif
  names = sort (readdir (folder));
  names = names(! ismember (names, {".", ".."}));
  for k = 1:numel (names)
    try
      vexa_batch_name ("vexa_batch_list", names{k});
    catch
      error ("vexa:jobFolder", "vexa_batch_list: %s holds '%s', which is no job; remove it, or choose another JobFolder", ...
             folder, names{k});
    end_try_catch
    try
      jobs(end + 1, 1) = vexa_batch_state ("vexa_batch_list", folder, names{k});
    catch err
      if (! strcmp (err.identifier, "vexa:noJob"))   # one deleted meanwhile is not listed
        rethrow (err);
      endif
    end_try_catch
  endfor
endfunction
