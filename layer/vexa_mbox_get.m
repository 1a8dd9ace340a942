## -*- texinfo -*-
## @deftypefn  {} {@var{value} =} vexa_mbox_get (@var{name})
## @deftypefnx {} {@var{value} =} vexa_mbox_get (@var{name}, @var{index}, @var{flags})
## Fetch the value stored under @var{name} (entry @var{index}, default 0).
##
## @var{flags}: @qcode{"FirstAvail"} (the first entry at @var{index} or
## after), @qcode{"ReadAndDelete"}, @qcode{"WaitForInfo"} (wait until one is
## stored; Ctrl-C ends the wait). A missing entry raises
## @code{vexa:notFound}.
##
## @example
## v = vexa_mbox_get ("result", 0, @{"WaitForInfo"@});
## @end example
## @seealso{vexa_mbox_put, vexa_mbox_list}
## @end deftypefn

function value = vexa_mbox_get (name, index, flags)
  vexa_need_daemon ("vexa_mbox_get");
  vexa_temp_dir ();                     # handles travel as images in a temporary folder
  if (nargin < 1 || ! ischar (name))
    error ("vexa:badArgument", "vexa_mbox_get: call it as vexa_mbox_get (NAME[, INDEX, FLAGS]), NAME a text");
  endif
  if (nargin < 2), index = 0; endif
  if (nargin < 3), flags = {}; endif
  buf = vexa (902, name, index, vexa_mbox_flags (flags));
  if (buf == -32)
    error ("vexa:notFound", "vexa_mbox_get: no mailbox entry '%s' (index %d); see vexa_mbox_list", name, index);
  endif
  vexa_check (buf, sprintf ("fetching mailbox entry '%s'", name), "vexa:mailbox");
  [value, ~, s] = vexa (707);
  vexa_check (s, sprintf ("reading mailbox entry '%s' (not stored by vexa_mbox_put?)", name), "vexa:badMessage");
endfunction
