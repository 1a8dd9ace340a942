function y = kill_once(x, marker)
  % Draws three random numbers; the first time it runs for x == 2 (no file
  % MARKER yet) it first ends its worker, so that the item is tried again.
  if x == 2 && ~exist(marker, 'file')
    fclose(fopen(marker, 'w'));
    system(sprintf('kill -KILL %d', getpid()));
    pause(10);
  end
  y = rand(1, 3);
end
