## -*- texinfo -*-
## @deftypefn {} {} vexa_cellfun_worker ()
## The loop a worker of @code{vexa_cellfun} runs (started by it through
## @code{vexa_spawn}; not called by hand): it takes batches of items from its
## parent, applies the function to each, and sends back the outputs, or each
## item's error message and identifier.
##
## @example
## vexa_spawn (1, "vexa_cellfun_worker");   # what vexa_cellfun does
## @end example
## @seealso{vexa_cellfun}
## @end deftypefn

function vexa_cellfun_worker ()
  TASK = 7102; RESULT = 7103; STOP = 7199;
  parent = vexa (401);
  while (true)
    [m, ~, status, ~, tag] = vexa (2001, parent, -1);
    if (status != 0 || tag == STOP)
      break;
    endif
    if (tag != TASK)
      continue;
    endif
    n = numel (m.ids);
    out = cell (n, m.nout);
    err = cell (n, 1);
    for k = 1:n
      try
        [out{k, :}] = m.fun (m.args{k, :});
      catch e
        err{k} = struct ("message", e.message, "identifier", e.identifier);
      end_try_catch
    endfor
    encoding = 0;
    if (isfield (m, "encoding")), encoding = m.encoding; endif
    if (vexa (2000, parent, RESULT, struct ("call", m.call, "ids", m.ids, "out", {out}, "err", {err}), "", encoding) != 0)
      ## An output that cannot be sent (a classdef object, say) comes back
      ## as its item's error, so that the caller does not wait for it.
      for k = 1:n
        vexa (600, encoding);
        status = vexa (706, out(k, :), "");
        if (status != 0)
          [~, text] = vexa_strerror (status);
          out(k, :) = {[]};
          err{k} = struct ("message", sprintf ("vexa_cellfun: the outputs of item %d could not be sent back: %s", ...
                                               m.ids(k), text), "identifier", "vexa:sendFailed");
        endif
      endfor
      vexa (2000, parent, RESULT, struct ("call", m.call, "ids", m.ids, "out", {out}, "err", {err}), "", encoding);
    endif
  endwhile
endfunction
