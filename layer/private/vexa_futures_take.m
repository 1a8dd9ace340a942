function f = vexa_futures_take (f)
  ## The messages of the futures' inbox (received with their result tag,
  ## from the sources in f.from), all taken at once: a call cut short takes
  ## them again whole. One is used only when it comes from a worker running
  ## futures and is their result in the workers' form; a late result of a
  ## future that ended already (cancelled, or taken before) is let go
  ## quietly; anything else is dropped with a warning.
  for r = 1:numel (f.inbox)
    f = take (f, f.inbox{r}, f.from(r));
  endfor
  f.inbox = {};
  f.from = [];
endfunction

function f = take (f, m, src)
  if (isstruct (m) && isscalar (m) && isfield (m, "ids") && isnumeric (m.ids) && isreal (m.ids) && ! isempty (m.ids))
    [ks, known] = vexa_futures_table ("slots", f, m.ids(:)');
    if (all (known) && all (f.state(ks) >= 2))
      return;
    endif
  endif
  running = find (f.state == 1 & f.worker == src);
  if (isempty (running))
    why = sprintf ("from t%x, which runs no future", src);
  else
    why = vexa_map_check (m, f.key, f.next, f.nout(running(1)), {f.id(running)}, 1, src);
  endif
  if (! isempty (why))
    warning ("vexa:strayMessage", "vexa_parfeval: a result %s was dropped", why);
    return;
  endif
  if (! isempty (m.txt))
    fputs (stdout, m.txt);
  endif
  ## All of them at once (the check above made sure they are this worker's).
  ks = vexa_futures_table ("slots", f, m.ids(:)');
  per = vexa_item_time (m, (toc (f.clock) - f.sent(ks(1))) / numel (ks));
  f.item_time = merge (isempty (f.item_time), per, (f.item_time + per) / 2);
  ok = cellfun ("isempty", m.err(:)');
  f = vexa_future_ended (f, ks(ok), 2, {}, []);
  kept = ok & f.kept(ks);                 # the others' last copy went: their outputs too
  f.out(ks(kept)) = num2cell (m.out(kept, :), 2);
  for j = find (! ok)
    f = vexa_future_ended (f, ks(j), 3, {}, named (m.err{j}));
  endfor
endfunction

## An error a worker's own machinery raised names vexa_cellfun, whose worker
## it is: for a future, vexa_fetch raises it. The function's own errors are
## kept as they came.
function e = named (e)
  if (any (strcmp (e.identifier, {"vexa:sendFailed", "vexa:badMessage"})) && strncmp (e.message, "vexa_cellfun: ", 14))
    e.message = regexprep (e.message(15:end), '^the outputs of item \d+', "the future's outputs");
    e.message = ["vexa_fetch: " e.message];
  endif
endfunction
