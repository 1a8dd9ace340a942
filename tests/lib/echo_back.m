function buf = echo_back(worker)
  % Sends the active send buffer to a serve worker, which returns it unchanged:
  % the message then arrives from another task, as a peer's would.
  vexa(800, worker, 1);
  buf = vexa(809, worker, 1, 30, 0);
  if buf <= 0, error('echo_back: no echo from %d', worker); end
end
