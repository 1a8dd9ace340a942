function stop_workers(tids)
  % Tells serve workers to leave and waits until they have.
  for tid = tids(:)'
    vexa(600, 0);
    vexa(800, tid, 999);
  end
  for k = 1:300
    [~, ntask, alive] = vexa(405, 0);
    if ~any(ismember(tids, alive)), return; end
    pause(0.05);
  end
end
