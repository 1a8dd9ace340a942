## -*- texinfo -*-
## @deftypefn  {} {@var{index} =} vexa_mbox_put (@var{name}, @var{value})
## @deftypefnx {} {@var{index} =} vexa_mbox_put (@var{name}, @var{value}, @var{flags})
## Store an Octave value in the virtual machine's mailbox under @var{name}.
##
## @var{flags} is a cell array of names: @qcode{"Persistent"} (the entry
## outlives this task), @qcode{"MultiInstance"} (several entries under one
## name), @qcode{"OverWritable"} (others may replace it). Returns the entry's
## index. Failures raise @code{vexa:mailbox}.
##
## @example
## @group
## vexa_mbox_put ("result", struct ("pi", pi), @{"Persistent", "OverWritable"@});
## r = vexa_mbox_get ("result");
## @end group
## @end example
## @seealso{vexa_mbox_get, vexa_mbox_list, vexa_mbox_delete}
## @end deftypefn

function index = vexa_mbox_put (name, value, flags)
  vexa_need_daemon ("vexa_mbox_put");
  vexa_temp_dir ();                     # handles travel as images in a temporary folder
  if (nargin < 2 || ! ischar (name))
    error ("vexa:badArgument", "vexa_mbox_put: call it as vexa_mbox_put (NAME, VALUE[, FLAGS]), NAME a text");
  endif
  if (nargin < 3), flags = {}; endif
  if (isstruct (value) || iscell (value))
    value = vexa_constants ("unguard", value);   # a constant goes as its value and id
  endif
  previous = vexa (602);
  buf = vexa (601, 0);
  vexa (604, buf);
  s = vexa (706, value, "");
  if (s == 0)
    index = vexa (901, name, buf, vexa_mbox_flags (flags));
  endif
  vexa (604, previous);
  vexa (607, buf);
  vexa_check (s, "packing the value", "vexa:mailbox");
  vexa_check (index, sprintf ("storing mailbox entry '%s' (is it taken and not OverWritable?)", name), "vexa:mailbox");
endfunction

%!test
%! vexa_start ();
%! vexa_mbox_put ("vexa_pkg_test", struct ("pi", pi), {"Persistent", "OverWritable"});
%! r = vexa_mbox_get ("vexa_pkg_test");
%! assert (r, struct ("pi", pi));
%! vexa_mbox_delete ("vexa_pkg_test");
