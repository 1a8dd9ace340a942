function [state, out] = vexa_pool_left (state, who, tids)
  ## The pool's record of workers that left it, so that every consumer (a
  ## map, the futures, a block) learns of each one, whichever of them took
  ## its exit report. state = vexa_pool_left (state, [], TIDS): those leave
  ## the pool's list and go into the record. [state, out] = vexa_pool_left
  ## (state, WHO): those that left since consumer WHO (a field's name) last
  ## asked (the last KEEP at most; a consumer's first question gets those
  ## kept).
  KEEP = 256;
  out = zeros (0, 1);
  if (nargin > 2)
    tids = tids(:);
    tids = tids(vexa_in (tids, state.tids));
    if (! isempty (tids))
      state.tids = state.tids(! vexa_in (state.tids, tids));
      state.gone = [state.gone; tids](max (1, end - KEEP + 1):end);
      state.count += numel (tids);
    endif
    return;
  endif
  seen = 0;
  if (isfield (state.seen, who)), seen = state.seen.(who); endif
  fresh = min (state.count - seen, numel (state.gone));
  if (fresh > 0)
    out = state.gone(end - fresh + 1:end);
  endif
  state.seen.(who) = state.count;
endfunction

%!test
%! s = struct ("tids", [11; 12; 13; 14], "gone", zeros (0, 1), "count", 0, "seen", struct ());
%! s = vexa_pool_left (s, [], [12; 99]);        # 99 was never a worker here
%! assert (s.tids, [11; 13; 14]);
%! [s, m] = vexa_pool_left (s, "map");
%! assert (m, 12);
%! [s, m] = vexa_pool_left (s, "map");
%! assert (isempty (m));                        # told once
%! s = vexa_pool_left (s, [], 14);
%! [s, f] = vexa_pool_left (s, "futures");      # another consumer hears of both
%! assert (f, [12; 14]);
%! [s, m] = vexa_pool_left (s, "map");
%! assert (m, 14);
%!test
%! s = struct ("tids", (1:300)', "gone", zeros (0, 1), "count", 0, "seen", struct ());
%! [s, m] = vexa_pool_left (s, "spmd");
%! for t = 1:300, s = vexa_pool_left (s, [], t); endfor
%! [s, m] = vexa_pool_left (s, "spmd");
%! assert (m, (45:300)');                       # the last 256 kept
%! assert (isempty (s.tids));
