function vexa_worker_result (m, parent, tag, ids, out, err, txt, took, unborrowed)
  ## A worker's result of the items IDS sent to its caller PARENT under TAG
  ## (or the task's own reply tag): their outputs OUT, errors ERR and what
  ## they printed TXT, in the lightest form the task allows.
  ## TOOK: the seconds the items took here (the caller sizes its messages by
  ## them: the round trip alone would count its waiting too).
  ## UNBORROWED: the status of a failed read of what the caller lent (the
  ## items did not run).
  encoding = 0;
  if (isfield (m, "encoding")), encoding = m.encoding; endif
  txt = [txt{:}];
  result = struct ("call", m.call, "ids", ids, "out", {out}, "err", {err}, "txt", txt, "took", took);
  if (isfield (m, "scalars") && all (cellfun ("isempty", err)))
    ## A map's caller takes no errors as an empty cell: a cell of empty
    ## ones costs about a microsecond an item to send and to take apart.
    result.err = {};
  endif
  if (isfield (m, "reply"))
    tag = m.reply;                     # a future's result has a tag of its own
  endif
  if (nargin > 8)
    result.unborrowed = unborrowed;
  elseif (isfield (m, "scalars") && ! isempty (scalars = vexa_scalar_columns ("of", out)))
    ## Outputs that are all real scalars of one class a column go as one
    ## array a column: a cell of scalars costs some hundred times more to
    ## send, and to take apart there.
    result.out = cell (0, columns (out));
    result.scalars = scalars;
  elseif (isfield (m, "lend_back") && ! (isfield (m, "stream") && m.stream))
    ## Large outputs are lent to the caller, which reads them once it has
    ## sent this worker its next items, and before it sends any after
    ## those: they are kept until the result after next.
    [result.out, lent] = vexa_lend ("out", out);
    if (isempty (lent))
      vexa_worker_lent ({});
    else
      result.lent = lent;
      vexa_worker_lent (out);
      out = result.out;
    endif
  endif
  ## Large results go to a caller on this host over a direct route.
  route = vexa (200, 1);
  direct = route != 3 && sizeof (out) >= 2^20 && vexa (406, parent) == vexa (406, vexa (400));
  if (direct), vexa (201, 1, 3); endif
  status = vexa (2000, parent, tag, result, "", encoding);
  if (direct), vexa (201, 1, route); endif
  if (status == 0)
    return;
  endif
  ## An output that cannot be sent (a classdef object, say) comes back as
  ## its item's error, so that the caller does not wait for it.
  cls = vexa_unsendable (out);
  for k = 1:numel (ids)
    what = merge (isfield (m, "spmd"), "vexa_spmd: the output of rank", "vexa_cellfun: the outputs of item");
    if (! isempty (cls{k}))               # said so, before the packer prints its own lines
      out(k, :) = {[]};
      err{k} = struct ("message", sprintf (["%s %d could not be sent back: it is a value of class %s (a classdef object), which no " ...
                                            "message can hold; return a structure instead (struct (obj))"], what, ids(k), cls{k}), ...
                       "identifier", "vexa:sendFailed");
      continue;
    endif
    vexa (600, encoding);
    status = vexa (706, out(k, :), "");
    if (status != 0)
      [~, text] = vexa_strerror (status);
      out(k, :) = {[]};
      err{k} = struct ("message", sprintf ("%s %d could not be sent back: %s", what, ids(k), text), ...
                       "identifier", "vexa:sendFailed");
    endif
  endfor
  result.out = out;
  result.err = err;
  vexa (2000, parent, tag, result, "", encoding);
endfunction
