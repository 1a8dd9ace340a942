function varargout = vexa_lend (op, varargin)
  ## Large arrays between the pool's caller and a worker on its host, lent
  ## instead of sent: the message carries where the array's elements are,
  ## and the other side copies them out of the owner's memory (codes 2008 and
  ## 2009), one copy where a message makes four. The owner keeps the arrays
  ## unchanged until the other side has read them: the caller its items'
  ## arguments until the map ends, a worker its last result until its next
  ## task, which comes only once that result has been read.
  ##   [c, lent] = vexa_lend ("out", c)       each large array of cell C as a
  ##                                          ticket; LENT: their indices
  ##   [c, status] = vexa_lend ("in", c, lent, owner)   the arrays back, read
  ##                                          from task OWNER (0, or the first
  ##                                          failure's status; C as it came then)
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
      for k = 1:numel (c)
        x = c{k};
        if ((isnumeric (x) || islogical (x)) && sizeof (x) >= LEND_FROM)
          [at, cls] = vexa (2008, x);
          if (at != 0)
            c{k} = struct ("at", at, "cls", cls, "dims", size (x));
            lent(end + 1) = k;
          endif
        endif
      endfor
      varargout = {c, lent};
    case "in"
      [c, lent, owner] = varargin{:};
      status = 0;
      if (! (isnumeric (lent) && isreal (lent) && (isvector (lent) || isempty (lent)) && all (lent == fix (lent)) ...
             && all (lent >= 1 & lent <= numel (c)) && ! any (diff (sort (lent(:))) == 0)))
        status = -2;                    # PvmBadParam: not the form a lender sends
      endif
      for k = lent(:)'
        if (status != 0)
          break;
        endif
        t = c{k};
        if (! (isstruct (t) && isscalar (t) && all (isfield (t, {"at", "cls", "dims"}))))
          status = -2;
          break;
        endif
        [x, status] = vexa (2009, owner, t.at, t.cls, t.dims);
        if (status == 0)
          c{k} = x;
        endif
      endfor
      varargout = {c, status};
    case "allowed"
      varargout{1} = ! refused;
    case "refused"
      refused = true;
  endswitch
endfunction
