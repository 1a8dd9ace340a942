function y = slow_square(x, seconds)
  % x^2, after a pause: items that keep workers busy for a while.
  pause(seconds);
  y = x^2;
end
