function y = stop_once(x, marker)
  % x, from a worker that stops itself (SIGSTOP) the first time it runs,
  % when no file MARKER is there yet (MARKER '' : every time).
  if isempty(marker) || ~exist(marker, 'file')
    if ~isempty(marker), fclose(fopen(marker, 'w')); end
    system(sprintf('kill -STOP %d', getpid()));
  end
  y = x;
end
