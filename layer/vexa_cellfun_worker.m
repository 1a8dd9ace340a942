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
  P = vexa_protocol ();
  parent = vexa (401);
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
      kept = take (m, tag, kept, parent);
    catch e
      fprintf (stderr, "vexa_cellfun_worker: a message was dropped: %s\n", e.message);
    end_try_catch
  endwhile
endfunction

function kept = take (m, tag, kept, parent)
  P = vexa_protocol ();
  if (tag != P.TASK)
    kept = vexa_worker_kept (kept, tag, m);   # what came ahead of the tasks
    return;
  endif
  m.shipped = kept.shipped;                 # how many values came ahead, and the constants
  m.held = kept.const_ids;                  # held (a test reads them)
  if (! isfield (m, "fun"))
    k = find (strcmp ({kept.funs.key}, m.fun_key), 1);
    if (isempty (k))                      # its items fail, so that the caller does not wait for them
      m.fun = @(varargin) error ("vexa:badMessage", "vexa_cellfun: the function never reached this worker");
    else
      m.fun = kept.funs(k).fun;
    endif
  endif
  if (isfield (m, "scalar_args"))          # the arguments came as one array a column
    if (vexa_scalar_columns ("valid", m.scalar_args, numel (m.ids), numel (m.scalar_args)))
      m.args = vexa_scalar_columns ("cells", m.scalar_args);
    else                                  # its items fail, so that the caller does not wait for them
      m.args = cell (numel (m.ids), 0);
      m.fun = @() error ("vexa:badMessage", "vexa_cellfun: the items' arguments came in no form a worker takes");
    endif
  endif
  m.args = vexa_constants ("restore", m.args, kept.const_ids, kept.const_values);
  new_call = ! (isnumeric (m.call) && isscalar (m.call) && isscalar (kept.call) && m.call == kept.call);  # isequal: 40 us
  if (new_call)
    keep_lent ();                         # a map reads every result before it ends: their memory serves this one
  endif
  if (isfield (m, "lent"))              # large arrays the caller lent: read out of its memory
    [m.args, status] = vexa_lend ("in", m.args, m.lent, parent);
    if (status != 0)                      # the caller sends them again, in the message
      n = numel (m.ids);
      send_result (m, parent, P.RESULT, m.ids, cell (n, m.nout), cell (n, 1), {""}, 0, status);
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
    run_block (m, parent);
  else
    run_items (m, parent, P.RESULT);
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
  send_result (m, parent, 0, m.ids, out, err, {txt}, 0);
endfunction

function run_items (m, parent, tag)
  n = numel (m.ids);
  stream = isfield (m, "stream") && m.stream;   # each item's result at once: timed one by one
  out = cell (n, m.nout);
  err = cell (n, 1);
  if (isempty (m.args))
    m.args = cell (n, 0);                 # no inputs (an empty cell may arrive as 0-by-0)
  endif
  seeded = isfield (m, "seed") && ! isempty (m.seed);
  ## What the items print is captured once for all of them (once each when
  ## their results go one by one): capturing is a cost of its own. The loop
  ## reads locals and sets one output plainly where it can: half the cost of
  ## a tiny item.
  f = m.fun; a = m.args;
  calls = {"f (a{k, :});", "out{k} = f (a{k, :});", "[out{k, :}] = f (a{k, :});"};
  item = [merge(seeded, "vexa_worker_seed ([m.seed(:)' m.ids(k)]);\n", "") ...
          "try\n" calls{min (m.nout, 2) + 1} "\n" ...
          "catch e\nerr{k} = struct ('message', e.message, 'identifier', e.identifier);\nend_try_catch\n"];
  if (stream)
    for k = 1:n
      working = tic ();
      txt = evalc (item);
      send_result (m, parent, tag, m.ids(k), out(k, :), err(k), {txt}, toc (working));
    endfor
  else
    working = tic ();
    txt = evalc (["for k = 1:n\n" item "endfor\n"]);
    send_result (m, parent, tag, m.ids, out, err, {txt}, toc (working));
  endif
endfunction

## TOOK: the seconds the items took here (the caller sizes its messages by
## them: the round trip alone would count its waiting too).
## UNBORROWED: the status of a failed read of what the caller lent (the
## items did not run).
function send_result (m, parent, tag, ids, out, err, txt, took, unborrowed)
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
      keep_lent ({});
    else
      result.lent = lent;
      keep_lent (out);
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
  vexa (2000, parent, tag, result, "", encoding);
endfunction

## The outputs of the last two results lent to the caller, kept unchanged
## until it has read them: the caller reads a result while this worker
## works on the items after it, and reads it before it sends any more.
## Without OUT, none are kept any longer.
function keep_lent (out)
  persistent kept = {{}, {}};
  if (nargin == 0)
    kept = {{}, {}};
  else
    kept = {kept{2}, out};
  endif
endfunction
