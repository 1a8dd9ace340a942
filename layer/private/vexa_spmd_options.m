function [args, files, timeout, verbose] = vexa_spmd_options (args)
  ## The trailing name/value options of vexa_spmd, in any order, taken off
  ## its arguments: "AttachedFiles" (FILES, {} without), "Timeout" (seconds
  ## for the whole block, Inf without) and "Verbose" (false without).
  files = {};
  timeout = Inf;
  verbose = false;
  names = {"AttachedFiles", "Timeout", "Verbose"};
  seen = false (1, 3);
  while (numel (args) >= 2 && ischar (args{end - 1}))
    k = find (strcmpi (args{end - 1}, names) & ! seen, 1);
    if (isempty (k))
      break;
    endif
    seen(k) = true;
    value = args{end};
    args(end - 1:end) = [];
    if (k == 1)
      files = value;
    elseif (k == 3)
      if (! ((islogical (value) || isnumeric (value)) && isscalar (value)))
        error ("vexa:badArgument", "vexa_spmd: Verbose must be true or false");
      endif
      verbose = logical (value);
    elseif (! (isnumeric (value) && isscalar (value) && isreal (value) && value > 0))
      error ("vexa:badArgument", "vexa_spmd: Timeout must be a number of seconds, more than 0 (Inf: no limit)");
    else
      timeout = double (value);
    endif
  endwhile
endfunction

%!test
%! [a, f, t] = vexa_spmd_options ({1, "x", "Timeout", 5, "attachedfiles", "g.m"});
%! assert (a, {1, "x"}); assert (f, "g.m"); assert (t, 5);
%! [a, f, t] = vexa_spmd_options ({"AttachedFiles", {"g.m"}, "timeout", Inf});
%! assert (isempty (a)); assert (f, {"g.m"}); assert (t, Inf);
%! [a, f, t] = vexa_spmd_options ({"Timeout", 2, "Timeout", 3});   # the last pair only: the other is an argument
%! assert (a, {"Timeout", 2}); assert (t, 3);
%! [a, ~, t, v] = vexa_spmd_options ({7});
%! assert (a, {7}); assert (t, Inf); assert (v, false);
%! [a, ~, t, v] = vexa_spmd_options ({7, "Verbose", true, "Timeout", 4});
%! assert (a, {7}); assert (t, 4); assert (v, true);
%!error <Timeout must be a number of seconds> vexa_spmd_options ({"Timeout", 0})
%!error <Timeout must be a number of seconds> vexa_spmd_options ({"Timeout", "5"})
