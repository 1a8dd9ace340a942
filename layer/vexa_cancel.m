## -*- texinfo -*-
## @deftypefn {} {} vexa_cancel (@var{F})
## Cancel the futures of @var{F} that have not ended: a queued one never
## runs, a running one has its worker killed and replaced. Their
## @code{vexa_fetch} raises @code{vexa:cancelled}; ended futures keep their
## results.
##
## @example
## @group
## f = vexa_parfeval (@@pause, 0, 600);
## vexa_cancel (f);
## vexa_wait (f)
##   @result{} 1
## @end group
## @end example
## @seealso{vexa_parfeval, vexa_wait}
## @end deftypefn

function vexa_cancel (F)
  vexa_futures ("cancel", vexa_future_ids (F, "vexa_cancel"));
endfunction
