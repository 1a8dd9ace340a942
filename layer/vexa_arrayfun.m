## -*- texinfo -*-
## @deftypefn  {} {@var{r} =} vexa_arrayfun (@var{fun}, @var{A}, @var{B}, @dots{})
## @deftypefnx {} {[@var{r1}, @dots{}] =} vexa_arrayfun (@dots{}, @var{name}, @var{value}, @dots{})
## Apply @var{fun} to the elements of the arrays @var{A}, @var{B}, @dots{}
## (of any class, structure arrays included) on workers of the virtual
## machine, as @code{arrayfun} would here. The options are those of
## @code{vexa_cellfun} (@qcode{"UniformOutput"}, @qcode{"ErrorHandler"},
## @qcode{"Workers"}, @qcode{"Timeout"}, @qcode{"Seed"}, @dots{}); the
## handler's @var{s}.index is the element's linear index.
##
## @example
## @group
## r = vexa_arrayfun (@@(x, y) x * y, [1 2; 3 4], [5 6; 7 8])
##   @result{} r = [5 12; 21 32]
## s = struct ("a", @{1, 2, 3@});
## vexa_arrayfun (@@(e) e.a + 1, s)
##   @result{} [2 3 4]
## @end group
## @end example
## @seealso{arrayfun, vexa_cellfun}
## @end deftypefn

function varargout = vexa_arrayfun (fun, varargin)
  known = vexa_map_options ("names");
  first = numel (varargin) + 1;
  for k = 1:numel (varargin)
    if (ischar (varargin{k}) && isrow (varargin{k}) && any (strcmpi (varargin{k}, known)) && k < numel (varargin))
      first = k;                           # a char array may be data: only an option's name ends them
      break;
    endif
  endfor
  arrays = varargin(1:first - 1);
  if (isempty (arrays))
    error ("vexa:badArgument", "vexa_arrayfun: give at least one array A");
  endif
  if (! all (cellfun (@(a) isequal (size (a), size (arrays{1})), arrays)))
    error ("vexa:badArgument", "vexa_arrayfun: all the arrays must have the same size and shape");
  endif
  cells = cellfun (@num2cell, arrays, "UniformOutput", false);
  if (nargout == 0)                        # as arrayfun: an output only if the function gives one
    vexa_cellfun (fun, cells{:}, varargin{first:end});
    if (exist ("ans", "var")), varargout{1} = ans; endif
  else
    [varargout{1:nargout}] = vexa_cellfun (fun, cells{:}, varargin{first:end});
  endif
endfunction
