function text = vexa_far_error (errdir, host, seconds)
  ## What a worker that failed on another host sent before it ended (its
  ## spawn named by the error folder ERRDIR, its host the one asked for),
  ## waited for SECONDS at most; "" when none came.
  P = vexa_protocol ();
  text = "";
  waiting = tic ();
  do
    [report, ~, status, src] = vexa (2001, -1, P.SPAWN_ERROR, min (seconds, 0.2));
    if (status == 0 && isstruct (report) && isscalar (report) && isfield (report, "spawn") ...
        && isequal (report.spawn, errdir) && ischar (report.message) && ischar (report.host) ...
        && (isempty (host) || any (vexa (406, src) == [vexa_hosts()(strcmp ({vexa_hosts().name}, host)).tid])))
      text = sprintf ("%s (on %s)", report.message, report.host);
      return;
    endif
  until (toc (waiting) >= seconds)
endfunction
