## -*- texinfo -*-
## @deftypefn  {} {} vexa_batch_cancel (@var{name})
## @deftypefnx {} {} vexa_batch_cancel (@dots{}, "JobFolder", @var{folder})
## Cancel the job @var{name} of @code{vexa_batch}: it is marked
## @qcode{"cancelled"}, is not run again, and its runner is ended (within
## some seconds; a runner on another host only from an Octave in its
## virtual machine). A job that has ended already stays as it is; one that
## finishes as it is cancelled counts as finished.
##
## @example
## @group
## vexa_batch (@@pause, 0, 3600, "Name", "long");
## vexa_batch_cancel ("long");
## vexa_batch_list ().State
##   @result{} ans = cancelled
## @end group
## @end example
## @seealso{vexa_batch, vexa_batch_delete, vexa_batch_list}
## @end deftypefn

function vexa_batch_cancel (name, varargin)
  if (nargin < 1)
    print_usage ();
  endif
  vexa_batch_name ("vexa_batch_cancel", name);
  folder = vexa_batch_folder ("vexa_batch_cancel", vexa_batch_option ("vexa_batch_cancel", varargin), false);
  [dir, files] = vexa_batch_job ("vexa_batch_cancel", folder, name);
  if (any (strcmp (files, "result")))
    return;
  endif
  vexa_batch_write ([dir "/cancel"], struct ("at", now ()), true);   # once: the first one stands
  vexa_batch_stop ("vexa_batch_cancel", dir);
endfunction
