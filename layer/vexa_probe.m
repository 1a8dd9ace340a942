## -*- texinfo -*-
## @deftypefn {} {[@var{arrived}, @var{src}, @var{tag}] =} vexa_probe (@var{tid}, @var{tag})
## Whether a message from @var{tid} with @var{tag} (-1: any) has arrived,
## without receiving it.
##
## @example
## if (vexa_probe (-1, 2)), v = vexa_recv (-1, 2); endif
## @end example
## @seealso{vexa_recv}
## @end deftypefn

function [arrived, src, tag] = vexa_probe (tid, tag)
  vexa_need_daemon ("vexa_probe");
  if (nargin < 1), tid = -1; endif
  if (nargin < 2), tag = -1; endif
  vexa_args ("vexa_probe", "TID", "tid", tid, "TAG", "tag", tag);
  buf = vexa (807, tid, tag);
  vexa_check (buf, "probing", "vexa:failed");
  arrived = buf > 0;
  src = 0;
  if (arrived)
    [~, ~, tag, src] = vexa (606, buf);
  endif
endfunction

%!test
%! vexa_start ();
%! assert (! vexa_probe (-1, 2));
%! vexa_send (vexa_mytid (), 2, pi);
%! if (vexa_probe (-1, 2)), v = vexa_recv (-1, 2); endif
%! assert (v, pi);
