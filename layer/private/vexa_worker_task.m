function m = vexa_worker_task (m, kept)
  ## A task as a worker of the pool runs it: its function (by its key among
  ## those the worker keeps, when it did not come in the task) and its
  ## arguments (from scalar columns, with the constants' values back in),
  ## and the caller's context its user code runs in (m.context).
  ## What cannot be made ready makes a function that fails, so that its
  ## items fail and the caller does not wait for them.
  m.shipped = kept.shipped;                 # how many values came ahead, and the constants
  m.held = kept.const_ids;                  # held (a test reads them)
  if (! isfield (m, "fun"))
    k = find (strcmp ({kept.funs.key}, m.fun_key), 1);
    if (isempty (k))
      who = merge (isfield (m, "spmd"), "vexa_spmd", "vexa_cellfun");
      m.fun = @(varargin) error ("vexa:badMessage", "%s: the function never reached this worker", who);
    else
      m.fun = kept.funs(k).fun;
    endif
  endif
  if (isfield (m, "scalar_args"))          # the arguments came as one array a column
    if (vexa_scalar_columns ("valid", m.scalar_args, numel (m.ids), numel (m.scalar_args)))
      m.args = vexa_scalar_columns ("cells", m.scalar_args);
    else
      m.args = cell (numel (m.ids), 0);
      m.fun = @() error ("vexa:badMessage", "vexa_cellfun: the items' arguments came in no form a worker takes");
    endif
  endif
  if (isfield (m, "context") && ! (isnumeric (m.context) && isscalar (m.context) && isreal (m.context) ...
                                    && m.context >= 0 && m.context == fix (m.context)))
    m = rmfield (m, "context");
    m.fun = @(varargin) error ("vexa:badMessage", "vexa_cellfun: the task came with no context a worker takes");
  endif
  m.args = vexa_constants ("restore", m.args, kept.const_ids, kept.const_values);
endfunction
