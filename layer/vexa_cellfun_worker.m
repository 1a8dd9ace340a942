## -*- texinfo -*-
## @deftypefn {} {} vexa_cellfun_worker ()
## The loop a worker of @code{vexa_cellfun} runs (started by it through
## @code{vexa_spawn}; not called by hand): it takes batches of items from its
## parent, applies the function to each, and sends back the outputs, or each
## item's error message and identifier, with what the item printed. It takes
## messages from its parent only, and ends when told to or when its parent
## ends.
##
## @example
## vexa_spawn (1, "vexa_cellfun_worker");   # what vexa_cellfun does
## @end example
## @seealso{vexa_cellfun}
## @end deftypefn

function vexa_cellfun_worker ()
  if (isempty (getenv ("VEXA_WORKER_PATH")) || ! vexa_member () || vexa (401) < 0)
    error ("vexa:internal", ["vexa_cellfun_worker: this is the loop of the pool's workers, which " ...
                             "vexa_cellfun starts; it is not for calling by hand"]);
  endif
  P = vexa_protocol ();
  parent = vexa (401);
  pool = vexa (111);                      # the pool's context, which it was spawned in
  vexa (501, 1, P.PARENT_GONE, 1, parent);  # PvmTaskExit: the caller's end is this worker's
  vexa (2007);                            # on the caller's host, also in the middle of an item
  ## What came ahead of the tasks: the last functions, the constants.
  kept = struct ("call", [], "funs", struct ("key", {}, "fun", {}, "consts", {}), "const_ids", {{}}, ...
                 "const_values", {{}}, "shipped", 0, "files", "", "pending", []);
  while (true)
    buf = vexa (801, -1, -1);
    if (buf <= 0)
      break;
    endif
    [~, ~, tag, src] = vexa (606, buf);
    if (tag == P.PARENT_GONE)
      [~, who] = vexa (705, 1, 1);
      if (who == parent), break; endif
      continue;
    endif
    if (src != parent || ! any (tag == [P.TASK P.STOP P.FUN P.CONSTANT P.FILES P.FREE]))
      continue;                           # a word to check on it, or not for this worker
    endif
    if (tag == P.STOP)
      break;
    endif
    [m, ~, status] = vexa (707);
    if (status != 0 || ! isstruct (m) || ! isscalar (m))
      continue;
    endif
    ## A message this worker cannot use is dropped; the worker goes on.
    try
      kept = vexa_worker_take (m, tag, kept, parent);
    catch e
      fprintf (stderr, "vexa_cellfun_worker: a message was dropped: %s\n", e.message);
      if (tag == P.TASK)
        answer_failed (m, parent, e, P, pool);   # so that its caller does not wait for the items
      endif
    end_try_catch
  endwhile
endfunction

## The items of task M, which this worker could not run or answer, each
## failed with the reason (vexa:badMessage); nothing more when the task is
## not of a form to answer.
function answer_failed (m, parent, e, P, pool)
  try
    ids = m.ids(:)';
    n = numel (ids);
    why = struct ("message", sprintf ("vexa_cellfun: the worker could not run or answer this item: %s", e.message), ...
                  "identifier", "vexa:badMessage");
    vexa (112, pool);                     # should it have failed in the caller's
    vexa_worker_result (rmfield (m, intersect (fieldnames (m), {"scalars", "lend_back"})), parent, P.RESULT, ...
                        ids, cell (n, m.nout), repmat ({why}, n, 1), {""}, 0);
  catch
  end_try_catch
endfunction
