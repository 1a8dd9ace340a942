## -*- texinfo -*-
## @deftypefn  {} {} vexa_mbox_delete (@var{name})
## @deftypefnx {} {} vexa_mbox_delete (@var{name}, @var{index})
## Delete a mailbox entry (index default 0) that this task may delete.
##
## @example
## vexa_mbox_delete ("result");
## @end example
## @seealso{vexa_mbox_put}
## @end deftypefn

function vexa_mbox_delete (name, index)
  vexa_need_daemon ("vexa_mbox_delete");
  if (nargin < 1 || ! ischar (name))
    error ("vexa:badArgument", "vexa_mbox_delete: call it as vexa_mbox_delete (NAME[, INDEX]), NAME a text");
  endif
  if (nargin < 2), index = 0; endif
  vexa_check (vexa (903, name, index, 0), sprintf ("deleting mailbox entry '%s'", name), "vexa:mailbox");
endfunction
