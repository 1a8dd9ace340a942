function kept = vexa_worker_take (m, tag, kept, parent)
  ## One message a worker of the pool took from its caller (PARENT), checked
  ## for its form already: what comes ahead of the tasks is kept (KEPT, see
  ## vexa_worker_kept); a task is made ready (its function and arguments,
  ## large arrays read from the caller, at a new call the caller's path and
  ## the attached files) and run, as a block's rank or as items.
  P = vexa_protocol ();
  if (tag != P.TASK)
    kept = vexa_worker_kept (kept, tag, m);   # what came ahead of the tasks
    return;
  endif
  m = vexa_worker_task (m, kept);
  new_call = ! (isnumeric (m.call) && isscalar (m.call) && isscalar (kept.call) && m.call == kept.call);  # isequal: 40 us
  if (new_call)
    vexa_worker_lent ();                  # a map reads every result before it ends: their memory serves this one
  endif
  if (isfield (m, "lent"))              # large arrays the caller lent: read out of its memory
    [m.args, status] = vexa_lend ("in", m.args, m.lent, parent);
    if (status != 0)                      # the caller sends them again, in the message
      n = numel (m.ids);
      vexa_worker_result (m, parent, P.RESULT, m.ids, cell (n, m.nout), cell (n, 1), {""}, 0, status);
      return;
    endif
  endif
  if (new_call)
    vexa_worker_follow (m);
    if (! isempty (kept.files))
      addpath (kept.files);               # the caller's path came: the attached files stay in front
    endif
    kept.call = m.call;
  endif
  if (! isempty (kept.pending))
    try
      folder = vexa_worker_files (kept.pending);
      if (! isempty (folder)), kept.files = folder; endif
      name = func2str (m.fun);
      if (name(1) != "@")
        m.fun = str2func (name);          # a function that only now has a file here
      endif
    catch e                               # the items say what is missing, if anything
      fprintf (stderr, "vexa_cellfun_worker: the attached files: %s\n", e.message);
    end_try_catch
    kept.pending = [];
  endif
  if (isfield (m, "spmd"))
    vexa_worker_block (m, parent);
  else
    vexa_worker_items (m, parent, P.RESULT);
  endif
endfunction
