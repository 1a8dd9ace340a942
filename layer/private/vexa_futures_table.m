function varargout = vexa_futures_table (op, varargin)
  ## The futures' table: one slot a future, its id in f.id in increasing
  ## order (ids are given in order and slots taken at the end), so that a
  ## future is found with lookup; slots not used yet hold id Inf. A slot
  ## whose future went (its last copy gone, and ended) is freed (state 5),
  ## and the freed ones are taken out once they are half the table, so the
  ## table holds the futures that are still there, not all ever made.
  ##   f = vexa_futures_table ("fresh")
  ##   f = vexa_futures_table ("grow", f)       room for twice as many
  ##   f = vexa_futures_table ("free", f, k)    slot K's future went
  ##   f = vexa_futures_table ("compact", f)    the freed slots out, when many
  ##   [k, known] = vexa_futures_table ("slots", f, ids)
  ##   s = vexa_futures_table ("states", f, ids)  4 (cancelled) for one not known
  switch (op)
    case "slots"
      [varargout{1:2}] = slots (varargin{:});
    case "states"
      [f, ids] = varargin{:};
      [k, known] = slots (f, ids);
      s = 4 * ones (size (ids));
      s(known) = f.state(k(known));
      s(s == 5) = 4;
      varargout{1} = s;
    case "fresh"
      varargout{1} = struct ("next", 0, "n", 0, "nfree", 0, "id", [], "state", [], "worker", [], "lost", [], ...
                             "given", false (1, 0), "kept", false (1, 0), "solo", false (1, 0), "sent", [], ...
                             "nout", [], "timeout", [], "retries", [], "fun", {{}}, "args", {{}}, "files", {{}}, "fileskey", {{}}, ...
                             "funkey", {{}}, "out", {{}}, "err", {{}}, "clock", tic (), "timed", false, ...
                             "inbox", {{}}, "from", [], "item_time", [], "size", [], "workers", [], "key", vexa_new_key (), ...
                             "encoding", [], "idle", Inf, "daemon", "");
    case "grow"
      f = varargin{1};
      varargout{1} = blank (f, numel (f.id) + 1:max (64, 2 * numel (f.id)));
    case "free"
      [f, k] = varargin{:};
      f.state(k) = 5; f.out(k) = {{}}; f.err(k) = {[]}; f.fun(k) = {[]}; f.args(k) = {{}}; f.files(k) = {[]};
      f.given(k) = false; f.kept(k) = false; f.worker(k) = 0;
      f.nfree += numel (k);
      varargout{1} = f;
    case "compact"
      f = varargin{1};
      if (f.nfree > max (64, f.n / 2))
        used = find (f.state(1:f.n) != 5);
        keep = [used, f.n + 1:numel(f.id)];
        for name = {"id", "state", "worker", "lost", "given", "kept", "solo", "sent", "nout", "timeout", "retries", ...
                    "fun", "args", "files", "fileskey", "funkey", "out", "err"}
          f.(name{1}) = f.(name{1})(keep);
        endfor
        f.n = numel (used);
        f.nfree = 0;
        f = blank (f, numel (f.id) + 1:max (64, f.n * 2));   # the room taken out comes back, empty
      endif
      varargout{1} = f;
  endswitch
endfunction

## Future IDS' slots K, where KNOWN (ids given in order: lookup finds them).
function [k, known] = slots (f, ids)
  k = lookup (f.id, ids);
  known = k >= 1;
  known(known) = f.id(k(known)) == ids(known);
endfunction

## Slots AT made empty (unused).
function f = blank (f, at)
  if (isempty (at))
    return;
  endif
  f.id(at) = Inf; f.state(at) = 5; f.worker(at) = 0; f.lost(at) = 0; f.given(at) = false; f.kept(at) = true;
  f.solo(at) = false; f.sent(at) = 0; f.nout(at) = 0; f.timeout(at) = Inf; f.retries(at) = 1;
  f.fun(at) = {[]}; f.args(at) = {{}}; f.files(at) = {[]}; f.fileskey(at) = {""}; f.funkey(at) = {""};
  f.out(at) = {{}}; f.err(at) = {[]};
endfunction

%!test
%! f = vexa_futures_table ("fresh");
%! assert (vexa_futures_table ("states", f, [1 2]), [4 4]);   # nothing known yet
%! f = vexa_futures_table ("grow", f);
%! n = 200;
%! while (numel (f.id) < n), f = vexa_futures_table ("grow", f); endwhile
%! f.id(1:n) = 10 * (1:n); f.state(1:n) = 2; f.n = n; f.out(1:n) = num2cell (1:n);
%! [k, known] = vexa_futures_table ("slots", f, [30 35 2000 5000]);
%! assert (known, [true false true false]);
%! assert (k(known), [3 200]);
%! f = vexa_futures_table ("free", f, 1:150);              # most went: taken out
%! assert (vexa_futures_table ("states", f, [10 1510 2000]), [4 2 2]);
%! f = vexa_futures_table ("compact", f);
%! assert (f.n, 50);
%! assert (f.nfree, 0);
%! assert (f.id(1:50), 10 * (151:200));
%! assert (f.out(1:50), num2cell (151:200));
%! assert (all (isinf (f.id(51:end))) && numel (f.id) >= 64);
%! assert (vexa_futures_table ("states", f, [10 1510 2000]), [4 2 2]);
%! f = vexa_futures_table ("free", f, 1);                   # a few freed: left in place
%! f = vexa_futures_table ("compact", f);
%! assert (f.n, 50);
%! assert (f.nfree, 1);
