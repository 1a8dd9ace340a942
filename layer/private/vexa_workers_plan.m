function out = vexa_workers_plan (op, varargin)
  ## How many workers each host of the virtual machine takes, which sets the
  ## pool's default size (the sum over the hosts). vexa_start sets it from a
  ## SLURM allocation or from "WorkersPerHost"; a host it does not name takes
  ## as many workers as this machine has processors. Kept in a locked
  ## function, so that `clear all` leaves it.
  ##   vexa_workers_plan ("set", names, counts, default)
  ##   vexa_workers_plan ("total", hosts)   the sum over HOSTS (all the
  ##                                        virtual machine's when empty)
  persistent plan;
  mlock ();
  if (isempty (plan))
    plan = struct ("names", {{}}, "counts", zeros (1, 0), "default", 0);
  endif
  switch (op)
    case "set"
      [plan.names, plan.counts, plan.default] = varargin{:};
      out = [];
    case "total"
      hosts = varargin{1};
      default = plan.default;
      if (default < 1)
        default = nproc ();
      endif
      if (isempty (hosts))
        if (! vexa_member ())
          out = default;                  # no virtual machine yet: this host's share
          return;
        endif
        hosts = {vexa_hosts().name};
      endif
      out = 0;
      for h = hosts(:)'
        k = find (strcmp (plan.names, h{1}), 1);
        if (isempty (k))
          out += default;
        else
          out += plan.counts(k);
        endif
      endfor
      out = max (out, 1);
  endswitch
endfunction
