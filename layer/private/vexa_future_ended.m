function f = vexa_future_ended (f, k, state, out, err)
  ## Futures K of the futures' table F ended in STATE (2 finished, 3 failed, 4
  ## cancelled) with OUT (their outputs) and ERR; what they ran on goes, and
  ## so does every one whose last copy went already.
  if (isempty (k))
    return;
  endif
  f.state(k) = state; f.out(k) = {out}; f.err(k) = {err};
  f.fun(k) = {[]}; f.args(k) = {{}}; f.files(k) = {[]};
  f.worker(k) = 0;
  gone = k(! f.kept(k));
  if (! isempty (gone))
    f = vexa_futures_table ("free", f, gone);
  endif
endfunction
