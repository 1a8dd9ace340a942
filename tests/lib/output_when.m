function y = output_when(x)
  % Gives an output only for items above 1, as int8.
  if x > 1
    y = int8(x);
  end
end
