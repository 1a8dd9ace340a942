function vexa_args (fname, varargin)
  ## Refuses with vexa:badArgument what the gateway would read as something
  ## else (text as its character codes, an empty list as 0, 2.5 as 2). The
  ## rest comes in threes: the argument's name, its kind ("tid", "tids",
  ## "tag", "seconds") and its value. The checks come first and cost little;
  ## the message is made only for a refusal.
  for k = 1:3:numel (varargin)
    v = varargin{k + 2};
    ok = isnumeric (v) && isreal (v) && ! issparse (v);
    if (ok)
      switch (varargin{k + 1})
        case {"tid", "tag"}
          ok = isscalar (v) && v == fix (v);
        case "tids"
          ok = (isvector (v) || isempty (v)) && all (v(:) == fix (v(:)));
        case "seconds"
          ok = isscalar (v) && ! isnan (v) && v >= 0;
      endswitch
    endif
    if (! ok)
      refuse (fname, varargin{k}, varargin{k + 1});
    endif
  endfor
endfunction

function refuse (fname, name, kind)
  what = struct ("tid", "one task id (a whole number)", "tids", "a task id or a list of them", ...
                 "tag", "one message tag (a whole number)", ...
                 "seconds", "a number of seconds, 0 or more (Inf: wait for ever)");
  error ("vexa:badArgument", "%s: %s must be %s", fname, name, what.(kind));
endfunction
