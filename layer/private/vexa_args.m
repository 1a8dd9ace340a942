function vexa_args (fname, varargin)
  ## Refuses with vexa:badArgument what the gateway would read as something
  ## else (text as its character codes, an empty list as 0, 2.5 as 2). The
  ## rest comes in threes: the argument's name, its kind ("tid", "tids",
  ## "tag", "seconds") and its value.
  what = struct ("tid", "one task id (a whole number)", "tids", "a task id or a list of them", ...
                 "tag", "one message tag (a whole number)", "seconds", "a number of seconds, 0 or more (Inf: wait for ever)");
  for k = 1:3:numel (varargin)
    [name, kind, v] = varargin{k:k + 2};
    ok = isnumeric (v) && isreal (v) && ! issparse (v);
    switch (kind)
      case {"tid", "tag"}
        ok = ok && isscalar (v) && v == fix (v);
      case "tids"
        ok = ok && (isvector (v) || isempty (v)) && all (v(:) == fix (v(:)));
      case "seconds"
        ok = ok && isscalar (v) && ! isnan (v) && v >= 0;
    endswitch
    if (! ok)
      error ("vexa:badArgument", "%s: %s must be %s", fname, name, what.(kind));
    endif
  endfor
endfunction
