function r = relay_take(src, tag, seconds, delay)
  % In a serve worker: after DELAY seconds (0 if not given), one value
  % received with vexa_recv, as {value, source, tag, when the receive began,
  % when it ended} (wall clock), or the identifier of the error it raised.
  if nargin > 3, pause(delay); end
  try
    began = time();
    [v, s, t] = vexa_recv(src, tag, seconds);
    r = {v, s, t, began, time()};
  catch err
    r = err.identifier;
  end
end
