function f = vexa_futures_take (f, m, src)
  ## A message with the futures' result tag from SRC: used only when SRC runs
  ## futures and the message is their result in the workers' form (a late
  ## result of a cancelled future is let go quietly); else dropped with a
  ## warning.
  running = find (f.state == 1 & f.worker == src);
  held = {f.id(running)};
  why = "";
  if (isempty (running))
    if (isstruct (m) && isscalar (m) && isfield (m, "ids") && isnumeric (m.ids) && isvector (m.ids) ...
        && all (ismember (m.ids, f.id(f.state == 4))))
      return;                             # a cancelled future's worker, finishing before its end
    endif
    why = sprintf ("from t%x, which runs no future", src);
  else
    why = vexa_map_check (m, f.key, f.next, f.nout(running(1)), held, 1, src);
  endif
  if (! isempty (why))
    warning ("vexa:strayMessage", "vexa_parfeval: a result %s was dropped", why);
    return;
  endif
  if (! isempty (m.txt))
    fputs (stdout, m.txt);
  endif
  per = vexa_item_time (m, (toc (f.clock) - f.sent(m.ids(1) - f.base)) / numel (m.ids));
  f.item_time = merge (isempty (f.item_time), per, (f.item_time + per) / 2);
  ## All of them at once (the check above made sure they are this worker's).
  ks = m.ids(:)' - f.base;
  ok = cellfun ("isempty", m.err(:)');
  f.state(ks(ok)) = 2; f.out(ks(ok)) = num2cell (m.out(ok, :), 2); f.err(ks(ok)) = {[]};
  f.state(ks(! ok)) = 3; f.out(ks(! ok)) = {{}}; f.err(ks(! ok)) = m.err(! ok);
  f.fun(ks) = {[]}; f.args(ks) = {{}}; f.files(ks) = {[]}; f.worker(ks) = 0;   # what they ran on goes
endfunction
