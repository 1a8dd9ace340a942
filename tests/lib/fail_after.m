function y = fail_after(x, seconds)
  % Fails with the item's number in the message, after a pause.
  pause(seconds);
  error('my:id', 'bad item %d', x);
end
