function y = fail_first(x)
  % Item 1 fails at once; the others take a minute: a map that raises while
  % its other workers are still busy.
  if x == 1, error('my:id', 'bad item %d', x); end
  pause(60);
  y = x;
end
