## -*- texinfo -*-
## @deftypefn  {} {} vexa_mcast (@var{tids}, @var{tag}, @var{value})
## @deftypefnx {} {} vexa_mcast (@dots{}, "Encoding", @var{encoding})
## Send one Octave value to every task of @var{tids} (the sender itself is
## left out, as PVM does). Failures raise @code{vexa:sendFailed}.
##
## @example
## vexa_mcast (workers, 5, struct ("step", 3));
## @end example
## @seealso{vexa_send}
## @end deftypefn

function vexa_mcast (tids, tag, value, varargin)
  vexa_need_daemon ("vexa_mcast");
  vexa_temp_dir ();                     # handles travel as images in a temporary folder
  if (nargin < 3)
    error ("vexa:badArgument", "vexa_mcast: call it as vexa_mcast (TIDS, TAG, VALUE[, \"Encoding\", ENCODING])");
  endif
  vexa_args ("vexa_mcast", "TIDS", "tids", tids, "TAG", "tag", tag);
  encoding = 0;
  for k = 1:2:numel (varargin)
    encoding = vexa_names ("encoding", varargin{k + 1});
  endfor
  if (isstruct (value) || iscell (value))
    value = vexa_constants ("unguard", value);   # a constant goes as its value and id
  endif
  tids = tids(:)';
  vexa_check (vexa (2000, tids, tag, value, "", encoding), "multicasting", "vexa:sendFailed");
endfunction
