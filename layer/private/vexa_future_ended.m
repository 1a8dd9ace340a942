function f = vexa_future_ended (f, k, state, out, err)
  ## Future K of the futures' table F ended in STATE (2 finished, 3 failed, 4
  ## cancelled) with OUT (its outputs) and ERR; what it ran on goes.
  f.state(k) = state; f.out{k} = out; f.err{k} = err;
  f.fun{k} = []; f.args{k} = {}; f.files{k} = [];
  f.worker(k) = 0;
endfunction
