function note_result(k, p, q)
  % An OnResult callback: notes the item and its two outputs in the global SEEN.
  global seen
  seen(end + 1, :) = [k p q];
end
