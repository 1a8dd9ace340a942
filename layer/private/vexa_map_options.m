function [cells, opts] = vexa_map_options (fun, rest)
  ## The cell arrays and the options of vexa_cellfun, each checked: anything
  ## it cannot use is refused with vexa:badArgument, saying what is expected.
  ## names = vexa_map_options ("names"): the options' names (vexa_arrayfun
  ## tells its arrays from them).
  defaults = struct ("Workers", [], "UniformOutput", true, "ErrorHandler", [], "Timeout", [], ...
                     "Verbose", false, "Hosts", {{}}, "ChunkSize", [], "Seed", [], ...
                     "AttachedFiles", {{}}, "Lend", true, "Retries", 1, "OnResult", [], "Checkpoint", "");
  names = fieldnames (defaults);
  if (nargin == 1)
    cells = names;
    return;
  endif
  if (! (is_function_handle (fun) || ischar (fun)))
    error ("vexa:badArgument", "vexa_cellfun: FUN must be a function handle or a function name");
  endif
  first = find (cellfun (@ischar, rest), 1);
  if (isempty (first)), first = numel (rest) + 1; endif
  cells = rest(1:first - 1);
  if (isempty (cells) || ! all (cellfun (@iscell, cells)))
    error ("vexa:badArgument", "vexa_cellfun: C1, C2, ... must be cell arrays");
  endif
  if (! all (cellfun (@(c) size_equal (c, cells{1}), cells)))
    error ("vexa:badArgument", "vexa_cellfun: all the input arguments must have the same size and shape");
  endif
  options = rest(first:end);
  if (mod (numel (options), 2))
    error ("vexa:badArgument", "vexa_cellfun: options come as NAME, VALUE pairs");
  endif
  ## Names in any case; a later value of a name wins (as with inputParser,
  ## whose messages these are; it costs more than the rest of a small call).
  opts = defaults;
  for k = 1:2:numel (options)
    name = options{k};
    if (! ischar (name))
      error ("vexa:badArgument", "vexa_cellfun: non-string for Parameter name or Switch; the options are %s", ...
             strjoin (names', ", "));
    endif
    j = find (strcmpi (name, names), 1);
    if (isempty (j))
      error ("vexa:badArgument", "vexa_cellfun: argument '%s' is not a valid parameter; the options are %s", ...
             toupper (name), strjoin (names', ", "));
    endif
    opts.(names{j}) = options{k + 1};
  endfor
  if (ischar (opts.Hosts)), opts.Hosts = cellstr (opts.Hosts); endif
  if (! (isempty (opts.Workers) || (real_scalar (opts.Workers) && opts.Workers >= 1 && opts.Workers == fix (opts.Workers))))
    error ("vexa:badArgument", "vexa_cellfun: Workers must be a whole number, 1 or more");
  endif
  if (! (isempty (opts.Timeout) || (real_scalar (opts.Timeout) && opts.Timeout > 0)))
    error ("vexa:badArgument", "vexa_cellfun: Timeout must be a positive number of seconds");
  endif
  if (! (isempty (opts.ChunkSize) || (real_scalar (opts.ChunkSize) && opts.ChunkSize >= 1 && opts.ChunkSize < Inf)))
    error ("vexa:badArgument", "vexa_cellfun: ChunkSize must be a positive whole number of items");
  endif
  opts.ChunkSize = fix (opts.ChunkSize);
  if (! (isempty (opts.ErrorHandler) || is_function_handle (opts.ErrorHandler)))
    error ("vexa:badArgument", "vexa_cellfun: ErrorHandler must be a function handle");
  endif
  if (! (isempty (opts.OnResult) || is_function_handle (opts.OnResult)))
    error ("vexa:badArgument", "vexa_cellfun: OnResult must be a function handle, called as FUN (INDEX, OUTPUTS...)");
  endif
  r = opts.Retries;
  if (! (real_scalar (r) && r >= 0 && r == fix (r) && r < Inf))
    error ("vexa:badArgument", "vexa_cellfun: Retries must be a whole number of tries after the first, 0 or more");
  endif
  if (! (ischar (opts.Checkpoint) && rows (opts.Checkpoint) <= 1))
    error ("vexa:badArgument", "vexa_cellfun: Checkpoint must be the name of a file");
  endif
  if (! iscellstr (opts.Hosts))
    error ("vexa:badArgument", "vexa_cellfun: Hosts must be a host name or a cell array of them");
  endif
  if (! (isempty (opts.Seed) || (isnumeric (opts.Seed) && isreal (opts.Seed) && isvector (opts.Seed) ...
                                  && all (isfinite (opts.Seed)))))
    error ("vexa:badArgument", "vexa_cellfun: Seed must be a number (or a row of them)");
  endif
  for name = {"UniformOutput", "Verbose", "Lend"}
    v = opts.(name{1});
    if (! ((islogical (v) || isnumeric (v)) && isscalar (v) && ! isnan (v)))
      error ("vexa:badArgument", "vexa_cellfun: %s must be true or false", name{1});
    endif
    opts.(name{1}) = logical (v);
  endfor
endfunction

function ok = real_scalar (v)
  ok = isnumeric (v) && isreal (v) && isscalar (v);
endfunction
