## -*- texinfo -*-
## @deftypefn  {} {} vexa_halt ()
## @deftypefnx {} {} vexa_halt ("Force")
## @deftypefnx {} {@var{halted} =} vexa_halt ("IfAlone")
## Halt the virtual machine: every daemon and task of it ends, this Octave
## stays. The worker pool of @code{vexa_cellfun} goes with it.
##
## While another program is enrolled (a task that this Octave did not start,
## such as another Octave session, or the runner of a job of
## @code{vexa_batch}, which outlives it), halting would end it too: then
## @code{vexa_halt} raises @code{vexa:othersEnrolled} naming those tasks, and
## halts nothing. @qcode{"Force"} halts anyway; @qcode{"IfAlone"} halts only
## when no other program is enrolled and returns whether it did.
##
## @example
## @group
## vexa_start ();
## vexa_halt ();
## @end group
## @end example
## @seealso{vexa_start, vexa_pool_close}
## @end deftypefn

function halted = vexa_halt (how)
  if (nargin < 1)
    how = "";
  endif
  if (! any (strcmpi (how, {"", "Force", "IfAlone"})))
    error ("vexa:badArgument", "vexa_halt: the only options are \"Force\" and \"IfAlone\"");
  endif
  halted = false;
  if (! vexa_member ())
    if (strcmpi (how, "IfAlone"))
      return;
    endif
    error ("vexa:noDaemon", "vexa_halt: no virtual machine runs here; vexa_start () starts one");
  endif
  if (! strcmpi (how, "Force"))
    others = other_programs ();
    if (! isempty (others))
      if (strcmpi (how, "IfAlone"))
        return;
      endif
      error ("vexa:othersEnrolled", ["vexa_halt: other programs are enrolled in this virtual machine " ...
                                     "(tasks %s); halting would end them too. vexa_halt (\"Force\") halts anyway"], ...
             strjoin (arrayfun (@(t) sprintf ("t%x", t), others, "UniformOutput", false), ", "));
    endif
  endif
  ## The pool's workers are told to leave first (5 s at most): a task the
  ## daemon kills at the halt leaves its sockets' files behind in /tmp.
  vexa_pool_close ();
  vexa_pool ("forget");
  vexa_check (vexa (104), "halting the virtual machine (104)", "vexa:noDaemon");
  vexa_worker_leftovers ("sweep");      # what workers killed or ended before left
  vexa (1303);                          # the module may go now: vexa_start kept it
  halted = true;
endfunction

## Tasks that are neither this one nor started by it (its workers, or their
## own workers in turn); the runners of its durable jobs (vexa_batch) are
## others: they outlive it.
function others = other_programs ()
  [s, n, tids, parents] = vexa (405, 0);
  others = [];
  if (s < 0 || n == 0)
    return;
  endif
  ours = vexa (400);
  runners = vexa_batch_runners ("live");
  grew = true;
  while (grew)
    more = tids(ismember (parents, ours) & ! ismember (tids, [ours; runners]));
    ours = [ours; more(:)];
    grew = ! isempty (more);
  endwhile
  others = tids(! ismember (tids, ours) & tids > 0);   # 0: a task the daemon starts, not yet one
  others = others(:)';
endfunction
