function y = error_if(condition)
  % Raises an error when CONDITION holds; else 0.
  if condition, error('test:item', 'this item fails'); end
  y = 0;
end
