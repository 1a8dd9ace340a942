function words = buffer_words()
  % Every 4-byte word of the receive buffer, of which nothing has been read
  % yet (all items are whole words in the default encoding), in one read.
  [~, bytes] = vexa(606, vexa(603));
  [s, words] = vexa(705, floor(bytes / 4), 1);
  if s < 0, words = zeros(0, 1); end
  words = words(:);
end
