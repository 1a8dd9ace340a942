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
  TASK = 7102; RESULT = 7103; PARENT_GONE = 7198; STOP = 7199;
  parent = vexa (401);
  vexa (501, 1, PARENT_GONE, 1, parent);  # PvmTaskExit: the caller's end is this worker's
  call = [];
  while (true)
    buf = vexa (801, -1, -1);
    if (buf <= 0)
      break;
    endif
    [~, ~, tag, src] = vexa (606, buf);
    if (tag == PARENT_GONE)
      [~, who] = vexa (705, 1, 1);
      if (who == parent), break; endif
      continue;
    endif
    if (src != parent || (tag != TASK && tag != STOP))
      continue;                           # a word to check on it, or not for this worker
    endif
    if (tag == STOP)
      break;
    endif
    [m, ~, status] = vexa (707);
    if (status != 0 || ! isstruct (m) || ! isscalar (m))
      continue;
    endif
    if (! isequal (m.call, call))
      follow_caller (m);
      call = m.call;
    endif
    if (isfield (m, "spmd"))
      run_block (m, parent);
    else
      run_items (m, parent, RESULT);
    endif
  endwhile
endfunction

## At a new call: the caller's path and folder, sent whenever they changed,
## and the named function's file read again, should it have been edited
## (a worker has no prompt, at which Octave would look for edited files).
function follow_caller (m)
  if (isfield (m, "env") && isstruct (m.env))
    path (m.env.path);
    if (isfolder (m.env.pwd))
      cd (m.env.pwd);
    endif
  endif
  rehash ();
  if (is_function_handle (m.fun))
    name = func2str (m.fun);
    if (! isempty (name) && name(1) != "@" && ! isempty (which (name)))
      clear (name);
    endif
  endif
endfunction

## One rank of a block of vexa_spmd: the function runs in the block's
## context, with the block's state for the functions called inside; the
## result goes back in the pool's.
function run_block (m, parent)
  pool = vexa (112, m.spmd.context);
  route = vexa (200, 1);
  vexa (201, 1, 3);                       # PvmRouteDirect: rank to rank, not through the daemons
  vexa_spmd_state ("enter", rmfield (m.spmd, "context"));
  out = cell (1, 1);
  err = {[]};
  txt = "";
  try
    txt = evalc ("out{1} = m.fun (m.args{:});");
  catch e
    err = {struct("message", e.message, "identifier", e.identifier)};
  end_try_catch
  vexa_spmd_state ("leave");
  vexa (201, 1, route);
  vexa (112, pool);
  send_result (m, parent, 0, m.ids, out, err, {txt});
endfunction

function run_items (m, parent, RESULT)
  n = numel (m.ids);
  stream = isfield (m, "stream") && m.stream;   # each item's result at once: timed one by one
  out = cell (n, m.nout);
  err = cell (n, 1);
  txt = cell (n, 1);
  if (isempty (m.args))
    m.args = cell (n, 0);                 # no inputs (an empty cell may arrive as 0-by-0)
  endif
  call = "[out{k, :}] = m.fun (m.args{k, :});";
  if (m.nout == 0)
    call = "m.fun (m.args{k, :});";        # a future of no outputs
  endif
  seeded = isfield (m, "seed") && ! isempty (m.seed);
  for k = 1:n
    if (seeded)
      seed_streams ([m.seed(:)' m.ids(k)]);
    endif
    try
      txt{k} = evalc (call);
    catch e
      err{k} = struct ("message", e.message, "identifier", e.identifier);
    end_try_catch
    if (stream)
      send_result (m, parent, RESULT, m.ids(k), out(k, :), err(k), txt(k));
    endif
  endfor
  if (! stream)
    send_result (m, parent, RESULT, m.ids, out, err, txt);
  endif
endfunction

## Item i of a call with a seed s draws from streams made from (s, i) alone:
## the same numbers whichever worker runs it, in whatever chunk, at any try.
function seed_streams (state)
  rand ("state", state);
  randn ("state", state);
  rande ("state", state);
  randg ("state", state);
  randp ("state", state);
endfunction

function send_result (m, parent, RESULT, ids, out, err, txt)
  encoding = 0;
  if (isfield (m, "encoding")), encoding = m.encoding; endif
  txt = [txt{:}];
  result = struct ("call", m.call, "ids", ids, "out", {out}, "err", {err}, "txt", txt);
  if (isfield (m, "reply"))
    RESULT = m.reply;                     # a future's result has a tag of its own
  endif
  if (vexa (2000, parent, RESULT, result, "", encoding) == 0)
    return;
  endif
  ## An output that cannot be sent (a classdef object, say) comes back as
  ## its item's error, so that the caller does not wait for it.
  for k = 1:numel (ids)
    vexa (600, encoding);
    status = vexa (706, out(k, :), "");
    if (status != 0)
      [~, text] = vexa_strerror (status);
      out(k, :) = {[]};
      err{k} = struct ("message", sprintf ("vexa_cellfun: the outputs of item %d could not be sent back: %s", ...
                                           ids(k), text), "identifier", "vexa:sendFailed");
    endif
  endfor
  result.out = out;
  result.err = err;
  vexa (2000, parent, RESULT, result, "", encoding);
endfunction
