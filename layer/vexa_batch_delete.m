## -*- texinfo -*-
## @deftypefn  {} {} vexa_batch_delete (@var{name})
## @deftypefnx {} {} vexa_batch_delete (@dots{}, "JobFolder", @var{folder})
## Remove the job @var{name} of @code{vexa_batch} and its outputs from the
## job folder; a job not yet ended is cancelled first
## (@code{vexa_batch_cancel}). Its name may be used again after.
##
## @example
## @group
## out = vexa_batch_fetch ("sum100", 60);
## vexa_batch_delete ("sum100");
## @end group
## @end example
## @seealso{vexa_batch, vexa_batch_cancel, vexa_batch_list}
## @end deftypefn

function vexa_batch_delete (name, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  vexa_batch_name ("vexa_batch_delete", name);
  folder = vexa_batch_folder ("vexa_batch_delete", vexa_batch_option ("vexa_batch_delete", varargin), false);
  vexa_batch_job ("vexa_batch_delete", folder, name);
  vexa_batch_cancel (name, "JobFolder", folder);
  [dir, files] = vexa_batch_job ("vexa_batch_delete", folder, name);   # again: a runner wrote meanwhile
  for k = 1:numel (files)
    [~] = unlink ([dir "/" files{k}]);
  endfor
  [ok, msg] = rmdir (dir);
  if (! ok)
    error ("vexa:jobFolder", "vexa_batch_delete: could not remove %s (%s)", dir, msg);
  endif
endfunction
