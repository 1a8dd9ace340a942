function y = hang_on_three(x)
  % Returns x, but hangs on 3: an item that never finishes.
  if x == 3, pause(600); end
  y = x;
end
