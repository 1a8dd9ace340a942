function [ids, queue] = vexa_map_chunk (queue, fixed, item_time, seconds, nworkers, item_bytes, left)
  ## The next items for a free worker: from the front of the queue, as many as
  ## FIXED, else as take about SECONDS by the measured item time (16 before
  ## any is measured), at most an even share of the LEFT items (those left
  ## when this round of handing out began: workers free together get equal
  ## shares), but never less than a tenth of SECONDS of work: the shares
  ## shrink as the items run out, and a long tail of messages of a few tiny
  ## items each would cost more than the imbalance it saves. An item's
  ## ITEM_BYTES are work too: the time they take to travel, at about a
  ## gigabyte a second.
  BYTES_PER_SECOND = 1e9;
  front = queue{1};
  least = 1;
  moving = item_bytes / BYTES_PER_SECOND;
  if (! isempty (fixed))
    c = fixed;
  elseif (isempty (item_time))
    c = min (16, round (seconds / max (moving, 1e-9)));
  else
    c = round (seconds / max (item_time + moving, 1e-6));
    least = round (c / 10);
  endif
  c = max (1, min ([c, max(ceil (left / nworkers), least), numel(front)]));
  ids = front(1:c);
  if (c == numel (front))
    queue(1) = [];
  else
    queue{1} = front(c + 1:end);
  endif
endfunction
