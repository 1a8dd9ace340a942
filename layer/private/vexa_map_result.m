function out = vexa_map_result (rec, nout, shape, opts, args)
  ## A map's NOUT outputs (a cell of them), each of SHAPE, built from its
  ## record REC as cellfun builds its own: an item that failed, here or on
  ## its worker, has the ErrorHandler's outputs in its place, or, without a
  ## handler, the first such item's error is raised (a worker's error with
  ## its identifier, the message naming the item and its host). ARGS: the
  ## items' arguments, a row an item, for the handler. A map called for
  ## effect (opts.ForEffect) fills the outputs its items did not give as
  ## cellfun does, and gives none when no item gave one.
  failed = find (! cellfun ("isempty", rec.err))';
  if (! isempty (failed) && isempty (opts.ErrorHandler))
    raise (rec, failed(1));
  endif
  out = cell (1, nout);
  if (opts.UniformOutput && isempty (failed))
    cols = as_they_came (rec, nout);
    if (! isempty (cols))
      for j = 1:nout
        out{j} = reshape (cols{j}, shape);
      endfor
      return;
    endif
  endif
  c = cell (numel (rec.done), nout);
  for r = 1:numel (rec.chunks)
    m = rec.chunks{r};
    if (isfield (m, "scalars"))
      c(m.ids, :) = vexa_scalar_columns ("cells", m.scalars);
    else
      c(m.ids, :) = m.out;
    endif
  endfor
  for k = failed
    s = struct ("message", rec.err{k}.message, "identifier", rec.err{k}.identifier, "index", k);
    if (opts.ForEffect)                   # the handler too, as cellfun calls it then
      ans = vexa_no_output ();
      opts.ErrorHandler (s, args{k, :});
      c{k} = ans;
    else
      [c{k, :}] = opts.ErrorHandler (s, args{k, :});
    endif
  endfor
  if (opts.ForEffect)
    [c, shape] = vexa_no_output ("fill", c, opts.UniformOutput, shape);
    if (isempty (c))
      out = {};                           # no item gave an output
      return;
    endif
  endif
  for j = 1:nout
    col = reshape (c(:, j), shape);
    if (opts.UniformOutput)
      try
        out{j} = uniform (col);
      catch e
        error ("vexa:nonUniform", "%s", strrep (e.message, "cellfun", "vexa_cellfun"));
      end_try_catch
    else
      out{j} = col;
    endif
  endfor
endfunction

## The outputs as arrays a column, at once, when every result came as
## scalars of one class an output (the common case); else {}.
function cols = as_they_came (rec, nout)
  cols = {};
  chunks = rec.chunks;
  ids = cell (numel (chunks), 1);
  parts = cell (numel (chunks), nout);
  for r = 1:numel (chunks)
    if (! isfield (chunks{r}, "scalars"))
      return;
    endif
    ids{r} = chunks{r}.ids(:);
    parts(r, :) = chunks{r}.scalars;
  endfor
  ids = vertcat (ids{:});
  if (isempty (chunks) || numel (ids) != numel (rec.done))
    return;
  endif
  cols = cell (1, nout);
  for j = 1:nout
    if (! all (cellfun ("isclass", parts(:, j), class (parts{1, j}))))
      cols = {};                          # cellfun's rule for classes that differ
      return;
    endif
    col = vertcat (parts{:, j});
    col(ids) = col;
    cols{j} = col;
  endfor
endfunction

## cellfun's UniformOutput result of the outputs COL: at once when every one
## is a scalar of one class (the common case), else through cellfun itself,
## which also raises its error for the others.
function v = uniform (col)
  if (! isempty (col) && all (cellfun ("prodofsize", col(:)) == 1))
    cls = class (col{1});
    if ((isnumeric (col{1}) || islogical (col{1}) || ischar (col{1})) && all (cellfun ("isclass", col(:), cls)))
      v = reshape ([col{:}], size (col));
      if (! issparse (v))                 # sparse scalars among them: cellfun's own rule
        return;
      endif
    endif
  endif
  v = cellfun (@(x) x, col);
endfunction

## Item K's error, raised here: one of its worker's keeps its identifier
## and its frames where it failed, and its message names the item and the
## host it ran on.
function raise (rec, k)
  e = vexa_item_error (rec.err{k});
  for r = 1:numel (rec.chunks)
    if (any (rec.chunks{r}.ids == k) && rec.from(r) == 0)
      e.message = sprintf ("vexa_cellfun: item %d failed (as its checkpoint keeps it): %s", k, e.message);
      break;
    elseif (any (rec.chunks{r}.ids == k))
      e.message = sprintf ("vexa_cellfun: item %d failed on %s: %s", k, host_of (rec.from(r)), e.message);
      break;
    endif
  endfor
  error (e);
endfunction

function where = host_of (tid)
  where = sprintf ("worker t%x", tid);
  try
    known = vexa_hosts ();
    at = find ([known.tid] == vexa (406, tid), 1);
    if (! isempty (at))
      where = sprintf ("host %s (worker t%x)", known(at).name, tid);
    endif
  catch                                 # no host table (the daemon gone): the worker alone
  end_try_catch
endfunction

%!shared opts, ok
%! opts = struct ("UniformOutput", true, "ErrorHandler", [], "ForEffect", false);
%! ok = @(ids, col) struct ("ids", ids, "scalars", {{col}}, "err", {{}});
%!test
%! ## Results in any order, as scalar columns: one array, in the items' order and shape.
%! rec = vexa_map_record ("outputs", vexa_map_record ("new", 4), ok ([3 4], [30; 40]), 1);
%! rec = vexa_map_record ("outputs", rec, ok ([1 2], [10; 20]), 2);
%! assert (vexa_map_result (rec, 1, [2 2], opts, cell (4, 1)), {[10 30; 20 40]});
%! assert (vexa_map_result (rec, 1, [1 4], setfield (opts, "UniformOutput", false), cell (4, 1)), {{10, 20, 30, 40}});
%!test
%! ## An item that failed on this side: the handler's value in its place, among scalars.
%! rec = vexa_map_record ("outputs", vexa_map_record ("new", 3), ok ([1 3], [1; 3]), 1);
%! rec = vexa_map_record ("failed", rec, 2, "vexa:workerDied", "lost");
%! h = setfield (opts, "ErrorHandler", @(s, x) -100 * s.index * strcmp (s.identifier, "vexa:workerDied"));
%! assert (vexa_map_result (rec, 1, [1 3], h, {1; 2; 3}), {[1 -200 3]});
%! ## Without a handler, its error as it was made here.
%! try
%!   vexa_map_result (rec, 1, [1 3], opts, {1; 2; 3});
%!   assert (false);
%! catch e
%!   assert ({e.identifier, e.message}, {"vexa:workerDied", "lost"});
%! end_try_catch
%!test
%! ## Classes that differ between results: cellfun's own rule.
%! rec = vexa_map_record ("outputs", vexa_map_record ("new", 2), ok (1, 1), 1);
%! rec = vexa_map_record ("outputs", rec, ok (2, int8 (2)), 1);
%! assert (vexa_map_result (rec, 1, [1 2], opts, cell (2, 1)), {cellfun(@(x) x, {1, int8(2)})});
