function varargout = vexa_lend (op, varargin)
  ## Large arrays between the pool's caller and a worker on its host, lent
  ## instead of sent: the message carries where the array's elements are,
  ## and the other side copies them out of the owner's memory (codes 2012
  ## and 2011, as 2008 and 2009 do for one), one copy where a message makes
  ## four. The owner keeps the arrays unchanged until the other side has
  ## read them: the caller its items' arguments until the map ends, a worker
  ## its last result until its next task, which comes only once that result
  ## has been read.
  ##   [c, lent] = vexa_lend ("out", c)       each large array of cell C as a
  ##                                          ticket; LENT: their indices
  ##   [c, status] = vexa_lend ("in", c, lent, owner)   the arrays back, read
  ##                                          from task OWNER (0, or the first
  ##                                          failure's status; C as it came then)
  ##   [cs, status] = vexa_lend ("in_many", {{c, lent, owner}, ...})   the
  ##                                          same for many at once (a status each)
  ##   tf = vexa_lend ("allowed")             false once a read was refused
  ##   vexa_lend ("refused")                  this system lets no task read
  ##                                          another's memory: from now on
  ##                                          the arrays go in messages
  LEND_FROM = 2^18;                     # bytes of an array worth lending
  persistent refused = false;
  switch (op)
    case "out"
      c = varargin{1};
      lent = [];
      if (sizeof (c) < LEND_FROM)
        varargout = {c, lent};          # nothing large: most items and results
        return;
      endif
      [lent_tickets, lent] = vexa (2012, c, LEND_FROM);
      c(lent) = lent_tickets;
      varargout = {c, lent};
    case "in"
      [c, status] = vexa_lend ("in_many", {varargin});
      varargout = {c{1}, status};
    case "in_many"
      ## Every result's arrays in one read, side by side: one copy thread
      ## reaches a fraction of the memory's pace. The gateway checks each
      ## ticket; the indices of the lent outputs are checked here.
      got = varargin{1};
      n = numel (got);
      status = zeros (1, n);
      c = cell (1, n);
      owners = [];
      lent_tickets = {};
      which = zeros (0, 2);
      for r = 1:n
        [c{r}, lent, owner] = got{r}{:};
        lent = lent(:);
        if (iscell (c{r}) && isnumeric (lent) && isreal (lent) && all (lent == fix (lent) & lent >= 1 & lent <= numel (c{r})) ...
            && ! any (diff (sort (lent)) == 0) && isnumeric (owner) && isscalar (owner) && isreal (owner))
          k = numel (lent_tickets) + (1:numel (lent));
          lent_tickets(k) = c{r}(lent);
          owners(k) = owner;
          which(k, :) = [r(ones (numel (lent), 1)), lent];
        else
          status(r) = -2;               # PvmBadParam: not the form a lender sends
        endif
      endfor
      if (! isempty (lent_tickets))
        [x, st] = vexa (2011, owners, lent_tickets);
        if (numel (st) != numel (lent_tickets))   # refused whole
          st = -2 * ones (1, numel (lent_tickets));
        endif
        for k = 1:numel (st)
          r = which(k, 1);
          if (st(k) == 0)
            c{r}{which(k, 2)} = x{k};
          elseif (status(r) == 0)
            status(r) = st(k);
          endif
        endfor
        for r = find (status != 0)
          c{r} = got{r}{1};             # as it came
        endfor
      endif
      varargout = {c, status};
    case "allowed"
      varargout{1} = ! refused;
    case "refused"
      refused = true;
  endswitch
endfunction
