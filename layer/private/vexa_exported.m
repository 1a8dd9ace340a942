function tf = vexa_exported (names)
  ## For each of the variables NAMES (a cell of strings), whether tasks
  ## started from here get it (PVM_EXPORT lists it). strsplit and ismember
  ## would cost 0.13 ms, part of every start of workers.
  listed = regexp (getenv ("PVM_EXPORT"), "[^:]+", "match");
  tf = false (size (names));
  for k = 1:numel (names)
    tf(k) = any (strcmp (names{k}, listed));
  endfor
endfunction
