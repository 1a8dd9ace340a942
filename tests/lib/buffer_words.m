function words = buffer_words()
  % Every 4-byte word left in the receive buffer (all items are whole words in
  % the default encoding), read one at a time until the buffer runs out.
  words = zeros(0, 1);
  while true
    [s, v] = vexa(705, 1, 1);
    if s < 0, break; end
    words(end + 1, 1) = v;
  end
end
