## -*- texinfo -*-
## @deftypefn  {} {@var{value} =} vexa_option (@var{name})
## @deftypefnx {} {@var{previous} =} vexa_option (@var{name}, @var{value})
## Read or set a PVM option by name: @qcode{"Route"} (values
## @qcode{"DontRoute"}, @qcode{"AllowDirect"}, @qcode{"RouteDirect"}),
## @qcode{"FragSize"} (bytes), @qcode{"AutoErr"}, @qcode{"DebugMask"},
## @qcode{"OutputTid"}, @qcode{"OutputCode"}, @qcode{"ResvTids"},
## @qcode{"ShowTids"}, @qcode{"NoReset"}.
##
## Larger fragments speed up big messages of the default and raw encodings
## when both sides set them.
##
## @example
## @group
## vexa_option ("Route", "RouteDirect");
## vexa_option ("FragSize", 65536);
## @end group
## @end example
## @seealso{vexa_send}
## @end deftypefn

function value = vexa_option (name, value)
  if (nargin < 1)
    error ("vexa:badArgument", "vexa_option: call it as vexa_option (NAME[, VALUE])");
  endif
  option = vexa_names ("option", name);
  if (nargin < 2)
    value = vexa (200, option);
  else
    if (option == 1)
      value = vexa_names ("route", value);
    endif
    value = vexa (201, option, value);
  endif
  vexa_check (value, sprintf ("option %s", name), "vexa:badArgument");
endfunction
