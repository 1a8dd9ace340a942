function result = ask_worker(tid, code)
  % Evaluates code in a serve worker and returns the value it gives.
  vexa(600, 0);
  vexa(706, code, 'code');
  vexa(800, tid, 3);
  result = worker_answer(tid);
end
