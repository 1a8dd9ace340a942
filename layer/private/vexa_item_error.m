function s = vexa_item_error (e)
  ## An item's error E (as a worker sends it) as the caller raises it: its
  ## message and identifier, and its stack, the frames where it failed on
  ## the worker (when they came in a form error takes) followed by the
  ## caller's own outside the layer, so that the error shows where it
  ## happened and where the call was made.
  s = struct ("message", e.message, "identifier", e.identifier);
  if (! (isfield (e, "stack") && isstruct (e.stack) && ! isempty (e.stack) && isvector (e.stack) ...
         && isempty (setxor (fieldnames (e.stack), {"file"; "name"; "line"; "column"})) ...
         && all (cellfun (@(v) ischar (v) && (isempty (v) || isrow (v)), [{e.stack.file} {e.stack.name}])) ...
         && all (cellfun (@(v) isnumeric (v) && isscalar (v) && isreal (v), [{e.stack.line} {e.stack.column}]))))
    return;
  endif
  layer = fileparts (fileparts (mfilename ("fullpath")));
  here = dbstack ("-completenames");
  here = here(! strncmp ({here.file}, layer, numel (layer)));
  here = rmfield (here, setdiff (fieldnames (here), {"file"; "name"; "line"; "column"}));
  s.stack = [e.stack(:); orderfields(here(:), e.stack)];
endfunction

%!test
%! frame = struct ("file", "/u/f.m", "name", "f", "line", 3, "column", 5);
%! s = vexa_item_error (struct ("message", "m", "identifier", "a:b", "stack", frame));
%! assert (s.stack(1), frame);
%! try
%!   error (s);
%! catch e
%!   assert ({e.message, e.identifier, e.stack(1).name, e.stack(1).line}, {"m", "a:b", "f", 3});
%! end_try_catch
%!test
%! ## A stack in no form error takes is left out; the message stays.
%! bad = {[], struct("file", 1, "name", "f", "line", 1, "column", 1), struct("file", "x"), ...
%!        struct("file", "x", "name", "f", "line", "one", "column", 1)};
%! for k = 1:numel (bad)
%!   s = vexa_item_error (struct ("message", "m", "identifier", "a:b", "stack", bad{k}));
%!   assert (fieldnames (s), {"message"; "identifier"});
%! endfor
