function result = vexa_batch_work (spec)
  ## The job SPEC (its record) run here: its function, for NOUT outputs, or
  ## its script, whose workspace is its one output, as a structure. RESULT
  ## is what the job's result file holds: whether it ran through (ok), its
  ## outputs, or its error (message and identifier), and when and where.
  try
    if (! isempty (spec.script))
      outputs = {script_workspace(spec.script)};
    elseif (spec.nout == 0)
      feval (spec.fun, spec.args{:});
      outputs = {};
    else
      outputs = cell (1, spec.nout);
      [outputs{:}] = feval (spec.fun, spec.args{:});
    endif
    result = struct ("ok", true, "outputs", {outputs}, "error", struct ("message", "", "identifier", ""));
  catch err
    result = struct ("ok", false, "outputs", {{}}, "error", struct ("message", err.message, "identifier", err.identifier));
  end_try_catch
  result.finished = now ();
  result.host = gethostname ();
  result.key = spec.key;
endfunction

## The variables the script FILE leaves, run in a workspace of its own.
function ws = script_workspace (vexa_batch_file_)
  run (vexa_batch_file_);
  clear vexa_batch_file_;
  vexa_batch_names_ = who ();
  vexa_batch_values_ = cell (size (vexa_batch_names_));
  for vexa_batch_k_ = 1:numel (vexa_batch_names_)
    vexa_batch_values_{vexa_batch_k_} = eval (vexa_batch_names_{vexa_batch_k_});
  endfor
  ws = cell2struct (vexa_batch_values_, vexa_batch_names_, 1);
endfunction

%!test
%! s = struct ("key", "k", "fun", @(a, b) deal (a + b, a * b), "nout", 2, "args", {{3, 4}}, "script", "");
%! r = vexa_batch_work (s);
%! assert (r.ok && isequal (r.outputs, {7, 12}) && strcmp (r.key, "k"));
%! r = vexa_batch_work (setfield (setfield (s, "nout", 1), "fun", @(a, b) error ("my:id", "boom %d", a + b)));
%! assert (! r.ok && strcmp (r.error.identifier, "my:id") && strcmp (r.error.message, "boom 7"));
%!test
%! f = [tempname() ".m"];
%! fid = fopen (f, "w"); fprintf (fid, "a = 1;\nb = {'x', a + 1};\n"); fclose (fid);
%! unwind_protect
%!   r = vexa_batch_work (struct ("key", "k", "script", f));
%!   assert (r.ok && isequal (r.outputs, {struct("a", 1, "b", {{"x", 2}})}));
%! unwind_protect_cleanup
%!   unlink (f);
%! end_unwind_protect
