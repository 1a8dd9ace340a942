function no_output(x)
  % A function with no outputs, run for what it prints.
  printf('no output %d\n', x);
end
