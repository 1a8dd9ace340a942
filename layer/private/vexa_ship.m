function [box, task] = vexa_ship (op, box, varargin)
  ## What a worker needs once rather than with every message: the caller's
  ## path and folder, the function with what it captured, and the values of
  ## constants (vexa_constant) among the arguments. Each goes to a worker only
  ## when it has not got it yet (the pool remembers what each worker got), and
  ## is packed once per call however many workers take it; so are the
  ## attached files (vexa_attached), sent first. A worker keeps the functions
  ## last used here, and forgets one when told that it is the one to go.
  ##   box = vexa_ship ("open", [], fun, encoding[, files])
  ##   [box, task] = vexa_ship ("for", box, task, tid)   TASK to send to TID, its
  ##                  function and constants sent ahead; task is [] when that failed
  ##   vexa_ship ("sent", box, task, tid)                TASK reached TID: remember it
  ##   ready = vexa_ship ("ready", box, tids)            which of TIDS hold all BOX sends
  ##   vexa_ship ("close")   the buffers packed since the last close are freed
  P = vexa_protocol ();
  KEPT_FUNS = 8;                           # functions a worker keeps: those last used here
  persistent buffers;                      # packed for the call now running, freed at its close
  switch (op)
    case "open"
      [fun, encoding] = varargin{1:2};
      files = struct ("key", "");
      if (numel (varargin) > 2 && ! isempty (varargin{3}))
        files = varargin{3};
      endif
      box = struct ("fun", fun, "files", files, "key", vexa_fun_key (fun), "encoding", encoding, "buffer", 0, ...
                    "env", [path() pathsep() pwd()], "path", path (), "pwd", pwd (), ...
                    "const_ids", {{}}, "const_bufs", [], "packed", [], ...
                    "captured_ids", {{}}, "captured_values", {{}}, "task_ids", {{}}, "nothing_new_for", 0);
      [box.fun, box.captured_ids, box.captured_values] = strip_captured (fun);
      task = [];
    case "for"
      [task, tid] = varargin{:};
      box.nothing_new_for = 0;
      sent = vexa_worker_got ("get", tid);
      if (! strcmp (sent.env, box.env))
        task.env = struct ("path", box.path, "pwd", box.pwd);
      endif
      task.fun_key = box.key;
      task = rmfield (task, "fun");
      if (! isempty (box.files.key) && ! any (strcmp (sent.files, box.files.key)))
        [box, ok] = ahead (box, ["files:" box.files.key], tid, P.FILES, rmfield (box.files, "key"));
        [buffers, box.packed] = deal ([buffers box.packed], []);
        if (! ok), task = []; return; endif
      endif
      ids = values = {};
      if (any (cellfun ("isclass", task.args(:), "struct") | cellfun ("isclass", task.args(:), "cell")))
        [task.args, ids, values] = vexa_constants ("strip", task.args);
      endif
      box.task_ids = ids;                  # for "sent": the task now holds only their stubs
      ids = [ids box.captured_ids];
      values = [values box.captured_values];
      missing = [];
      if (! isempty (ids)), missing = find (! ismember (ids, sent.consts)); endif
      for j = missing
        [box, ok] = ahead (box, ids{j}, tid, P.CONSTANT, struct ("id", ids{j}, "value", {values{j}}));
        [buffers, box.packed] = deal ([buffers box.packed], []);
        if (! ok), task = []; return; endif
      endfor
      if (! any (strcmp (sent.fun, box.key)))   # after the constants it captured
        ## Which functions a worker holds is decided here alone: it forgets
        ## one only when told, so the two never differ.
        if (numel (sent.fun) >= KEPT_FUNS)
          if (vexa (2000, tid, P.FREE, struct ("funs", {sent.fun(KEPT_FUNS:end)})) != 0)
            task = []; return;
          endif
          sent.fun = sent.fun(1:KEPT_FUNS - 1);
          vexa_worker_got ("set", tid, sent);
        endif
        [box, ok] = ahead (box, 0, tid, P.FUN, struct ("key", box.key, "fun", box.fun));
        [buffers, box.packed] = deal ([buffers box.packed], []);
        if (! ok), task = []; return; endif
        sent.fun = [{box.key}, sent.fun];
        vexa_worker_got ("set", tid, sent);
      endif
      if (isempty (ids) && isempty (box.files.key) && strcmp (sent.env, box.env) && ! isempty (sent.fun) ...
          && strcmp (sent.fun{1}, box.key))
        box.nothing_new_for = tid;         # nothing for "sent" to remember: most tasks of a map
      endif
    case "ready"
      ## BOX here is whether each of the workers TIDS holds all this box
      ## sends ahead, as its last function: a task without constants in its
      ## arguments goes to it as it is, with no "for" or "sent".
      tids = varargin{1};
      ready = false (numel (tids), 1);
      for k = 1:numel (tids)
        sent = vexa_worker_got ("get", tids(k));
        ready(k) = strcmp (sent.env, box.env) && ! isempty (sent.fun) && strcmp (sent.fun{1}, box.key) ...
                   && (isempty (box.files.key) || any (strcmp (sent.files, box.files.key))) ...
                   && (isempty (box.captured_ids) || all (ismember (box.captured_ids, sent.consts)));
      endfor
      box = ready;
    case "sent"
      [task, tid] = varargin{:};
      if (box.nothing_new_for == tid)
        return;
      endif
      sent = vexa_worker_got ("get", tid);
      sent.env = box.env;
      sent.fun = [{box.key}, sent.fun(! strcmp (sent.fun, box.key))];   # the last used first
      if (! (isempty (box.task_ids) && isempty (box.captured_ids)))
        sent.consts = unique ([sent.consts, box.task_ids, box.captured_ids]);
      endif
      if (! isempty (box.files.key))
        sent.files = unique ([sent.files, {box.files.key}]);
      endif
      vexa_worker_got ("set", tid, sent);
    case "close"
      for b = buffers(:)'
        vexa (607, b);
      endfor
      buffers = [];
  endswitch
endfunction

## An anonymous function's captured constants (at any depth of what it
## captured) as stubs, the function made anew over them, and the constants'
## ids and values.
function [fun, ids, values] = strip_captured (fun)
  ids = {}; values = {};
  info = functions (fun);
  if (! strcmp (info.type, "anonymous") || isempty (info.workspace))
    return;
  endif
  ws = info.workspace{1};
  [captured, ids, values] = vexa_constants ("strip", struct2cell (ws));
  if (! isempty (ids))
    fun = vexa_rebind (func2str (fun), cell2struct (captured, fieldnames (ws), 1));
  endif
endfunction

## One value sent ahead to TID under TAG, from a buffer of its own packed the
## first time (ID 0: the function's; else the constant's id).
function [box, ok] = ahead (box, id, tid, tag, value)
  if (isequal (id, 0))
    buf = box.buffer;
  else
    k = find (strcmp (box.const_ids, id), 1);
    buf = 0;
    if (! isempty (k)), buf = box.const_bufs(k); endif
  endif
  if (buf <= 0)
    buf = vexa (601, box.encoding);
    previous = vexa (604, buf);
    ok = vexa (706, value, "") == 0;
    vexa (604, previous);                  # the caller's send buffer is current again: this one stays
    if (! ok)
      vexa (607, buf);
      return;
    endif
    box.packed(end + 1) = buf;
    if (isequal (id, 0))
      box.buffer = buf;
    else
      box.const_ids{end + 1} = id;
      box.const_bufs(end + 1) = buf;
    endif
  endif
  previous = vexa (604, buf);
  ok = vexa (800, tid, tag) >= 0;
  vexa (604, previous);
endfunction
