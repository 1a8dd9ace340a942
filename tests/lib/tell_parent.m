function y = tell_parent(x)
  % Sends its argument to the task that started this one (tag 5), as the
  % help of vexa_parent shows, and gives it back.
  vexa_send(vexa_parent(), 5, x);
  y = x;
end
