function r = relay_take(src, tag, seconds, delay, outputs)
  % In a serve worker: after DELAY seconds (0 if not given), one value
  % received with vexa_recv, as {value, source, tag, when the receive began,
  % when it ended} (wall clock), or the identifier of the error it raised.
  % With OUTPUTS 2, vexa_recv is asked for the value and source only, with 1
  % for the value alone (the source and tag given are those asked for).
  if nargin > 3, pause(delay); end
  try
    began = time();
    if nargin > 4 && outputs == 2
      [v, s] = vexa_recv(src, tag, seconds);
      t = tag;
    elseif nargin > 4 && outputs == 1
      v = vexa_recv(src, tag, seconds);
      s = src; t = tag;
    else
      [v, s, t] = vexa_recv(src, tag, seconds);
    end
    r = {v, s, t, began, time()};
  catch err
    r = err.identifier;
  end
end
