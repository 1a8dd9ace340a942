function stack = vexa_worker_stack (stack, here)
  ## An error's stack on a worker of the pool, its frames from where it was
  ## raised up to the first of the worker's own (its loop and boot, the
  ## vexa_worker_* files of HERE, this file's folder): what the caller shows
  ## of where an item failed.
  if (nargin < 2)
    here = fileparts (mfilename ("fullpath"));
  endif
  if (! (isstruct (stack) && isfield (stack, "file")))
    stack = struct ("file", {}, "name", {}, "line", {}, "column", {});
    return;
  endif
  layer = fileparts (here);
  loop = {[layer filesep() "vexa_cellfun_worker.m"], [layer filesep() "vexa_worker_boot.m"]};
  own = @(file) any (strcmp (file, loop)) ...
                || (strcmp (fileparts (file), here) && strncmp (file(numel (here) + 2:end), "vexa_worker_", 12));
  stack = stack(:);
  first = find (cellfun (own, {stack.file}), 1);
  if (! isempty (first))
    stack = stack(1:first - 1);
  endif
endfunction

%!test
%! frame = @(file, name) struct ("file", file, "name", name, "line", 3, "column", 1);
%! s = [frame("/u/f.m", "f"); frame("", "@<anonymous>"); frame("/l/private/vexa_worker_items.m", "vexa_worker_items");
%!      frame("/l/vexa_cellfun_worker.m", "vexa_cellfun_worker"); frame("/l/vexa_worker_boot.m", "vexa_worker_boot")];
%! assert ({vexa_worker_stack(s, "/l/private").name}, {"f", "@<anonymous>"});
%! assert (numel (vexa_worker_stack (s(3:end), "/l/private")), 0);   # raised by the worker itself
%! assert (numel (vexa_worker_stack (s(4:end), "/l/private")), 0);
%! assert (numel (vexa_worker_stack ([], "/l/private")), 0);          # no stack at all
%!test
%! ## A layer function the item called keeps its frame; a user's file named as the worker's does too.
%! frame = @(file) struct ("file", file, "name", "x", "line", 1, "column", 1);
%! s = [frame("/l/vexa_send.m"); frame("/u/vexa_worker_items.m"); frame("/u/vexa_cellfun_worker.m"); frame("/l/private/vexa_worker_take.m")];
%! assert ({vexa_worker_stack(s, "/l/private").file}, {"/l/vexa_send.m", "/u/vexa_worker_items.m", "/u/vexa_cellfun_worker.m"});
