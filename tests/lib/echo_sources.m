function from = echo_sources(n, tag, seconds)
  % The senders of up to n messages with this tag, as they arrive (each wait
  % bounded by `seconds`).
  from = [];
  for k = 1:n
    if vexa(809, -1, tag, seconds, 0) > 0
      [~, ~, ~, src] = vexa(606, vexa(603));
      from(end + 1) = src;
    end
  end
end
