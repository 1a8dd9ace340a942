function result = ask_worker(tid, code)
  % Evaluates code in a serve worker and returns the value it gives.
  vexa(600, 0);
  vexa(706, code, 'code');
  vexa(800, tid, 3);
  if vexa(809, tid, 3, 30, 0) <= 0
    error('ask_worker: no answer from %d', tid);
  end
  [result, ~, status] = vexa(707);
  if status ~= 0, error('ask_worker: unpack status %d', status); end
end
