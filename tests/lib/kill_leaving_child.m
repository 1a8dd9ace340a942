function y = kill_leaving_child(x, marker)
  % The first time it runs for x == 2 (no file MARKER yet) it starts a
  % program that outlives its worker (that program's pid goes into MARKER),
  % then ends the worker, so that the item is tried again.
  if x == 2 && ~exist(marker, 'file')
    [~, pid] = system('sleep 60 </dev/null >/dev/null 2>&1 & echo $!');
    fid = fopen(marker, 'w'); fputs(fid, pid); fclose(fid);
    system(sprintf('kill -KILL %d', getpid()));
    pause(10);
  end
  y = x;
end
