function y = say_hi(x)
  % An item that prints a line and gives a warning.
  printf('item %d says hi\n', x);
  warning('test:hi', 'item %d warns', x);
  y = x;
end
