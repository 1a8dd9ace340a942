function y = forge_loans(kind, big)
  % An item (with a BIG argument, lent to it) that, from inside its worker
  % and while the caller lends, sends its caller a result for its own item (the call's key, its id) that lends
  % what cannot be read, one fault a KIND; then does its work. KIND 0 forges
  % nothing and gives BIG back (lent to the caller in turn).
  if kind == 0
    y = big;
    return;
  end
  m = evalin('caller', 'm');
  if isfield(m, 'lend_back')
    lost = struct('at', uint64(4096), 'cls', 6, 'dims', [512 512]);
    faults = {{lost}, 1;                                                % memory not there
              {struct('at', uint64(4096), 'cls', 4, 'dims', [1 1])}, 1;  % a class never lent
              {'not a ticket'}, 1;
              {struct('at', uint64(4096))}, 1;                          % fields missing
              {lost}, 2;                                                % an index past the outputs
              {lost}, 'x'};
    [out, lent] = faults{kind, :};
    forged = struct('call', m.call, 'ids', m.ids, 'out', {out}, 'err', {{[]}}, 'txt', '', 'took', 0, 'lent', lent);
    vexa(2000, vexa(401), 7103, forged);
  end
  y = 10 * kind + 0 * big(1);
end
