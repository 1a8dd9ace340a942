function y = note_item(k, log, seconds)
  % k^2 after a pause, with k appended to the file LOG first: which items ran.
  fid = fopen(log, 'a'); fprintf(fid, '%d\n', k); fclose(fid);
  pause(seconds);
  y = k^2;
end
