function why = vexa_map_check (m, call, n, nout, held, w, src, packed = false)
  ## Whether a message that came with the pool's result tag may be used:
  ## empty when it is a result of this call (key CALL, N items, NOUT outputs)
  ## from worker W of the pool (SRC its task id; W empty when SRC is none of
  ## them) for items it holds now, in the form the workers send; else why not.
  ## "earlier call" is a pool worker's result of a call that has ended.
  ## PACKED: the caller (a map) takes the forms its own tasks ask for too:
  ## outputs as scalar columns or lent, no errors as an empty cell; the
  ## others (futures, blocks) take outputs and errors a cell an item.
  why = "";
  if (isempty (w))
    why = sprintf ("from t%x, which is no worker of this pool", src);
  elseif (! (isstruct (m) && isscalar (m) && all (isfield (m, {"call", "ids", "out", "err", "txt"}))))
    why = sprintf ("from t%x not in the form the workers send", src);
  elseif (! (isnumeric (m.call) && isscalar (m.call) && isreal (m.call)))
    why = sprintf ("from t%x without the call's key", src);
  elseif (m.call != call)
    why = "earlier call";
  elseif (! (isnumeric (m.ids) && isreal (m.ids) && isvector (m.ids) && ! issparse (m.ids) ...
             && all (m.ids == fix (m.ids)) && all (m.ids >= 1 & m.ids <= n)))
    why = sprintf ("from t%x naming items outside 1 to %d", src, n);
  elseif (! (numel (m.ids) == numel (held{w}) && all (m.ids(:) == held{w}(:))) ...   # mostly its whole share, in order
          && (! all (vexa_in (m.ids, held{w})) || any (diff (sort (m.ids(:))) == 0)))
    why = sprintf ("from t%x for items it does not hold (done, or never sent to it)", src);
  elseif (! packed && any (isfield (m, {"scalars", "lent", "unborrowed"})))
    why = sprintf ("from t%x with outputs or errors not in the form the workers send", src);
  elseif (! ((isfield (m, "scalars") && vexa_scalar_columns ("valid", m.scalars, numel (m.ids), nout) && ! isfield (m, "lent")) ...
              || (! isfield (m, "scalars") && iscell (m.out) && ndims (m.out) == 2 ...
                  && rows (m.out) == numel (m.ids) && columns (m.out) == nout)) ...
             || ! (iscell (m.err) && (numel (m.err) == numel (m.ids) || (packed && size_equal (m.err, {})))) ...
             || ! (isempty (m.err) || all (cellfun (@valid_error, m.err(! cellfun ("isempty", m.err))))) ...
             || ! (ischar (m.txt) || isempty (m.txt)))
    why = sprintf ("from t%x with outputs or errors not in the form the workers send", src);
  endif
endfunction

function ok = valid_error (e)
  ok = isempty (e) || (isstruct (e) && isscalar (e) && isfield (e, "message") && isfield (e, "identifier") ...
                       && ischar (e.message) && ischar (e.identifier));
endfunction
