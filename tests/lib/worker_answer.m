function result = worker_answer(tid)
  % The value a serve worker gives for the code it was sent last (tag 3).
  if vexa(809, tid, 3, 30, 0) <= 0
    error('worker_answer: no answer from %d', tid);
  end
  [result, ~, status] = vexa(707);
  if status ~= 0, error('worker_answer: unpack status %d', status); end
end
