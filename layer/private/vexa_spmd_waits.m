function [w, cycle, status] = vexa_spmd_waits (w, block, key, workers, done)
  ## What the ranks of a block that wait for long say they wait for (each
  ## says so after every second of a wait, and once it is over), so that
  ## ranks that wait for each other, which never end (ranks in different
  ## collectives, or the same with other roots), are seen: CYCLE names them
  ## and what each waits in once each of them has said the same twice; ""
  ## else. W holds, for each rank, the rank it waits for (0: none), in what,
  ## and how many times it said so.
  ##   w = vexa_spmd_waits ([], n)       no rank of N waits
  ##   [w, cycle, status] = vexa_spmd_waits (w, block, key, workers, done)
  ##                 the words that came (in the block's context BLOCK; none
  ##                 looked for when BLOCK is empty) taken; STATUS the receive's
  cycle = "";
  status = 0;
  if (nargin == 2)
    n = block;
    w = struct ("peer", zeros (n, 1), "what", {repmat({""}, n, 1)}, "count", zeros (n, 1));
    return;
  endif
  P = vexa_protocol ();
  n = numel (workers);
  said = {};
  if (! isempty (block))
    pool = vexa (112, block);
    [said, ~, status, srcs] = vexa (2002, -1, P.WAITING, 1000, 0);
    vexa (112, pool);
  endif
  for j = 1:numel (said)
    m = said{j};
    if (! (isstruct (m) && isscalar (m) && all (isfield (m, {"key", "rank", "peer", "what"})) ...
           && isequal (m.key, key) && isnumeric (m.rank) && isscalar (m.rank) && any (m.rank == 1:n) ...
           && srcs(j) == workers(m.rank) && isnumeric (m.peer) && isscalar (m.peer) && any (m.peer == 0:n) ...
           && ischar (m.what)))
      continue;                            # no word of this block's ranks
    endif
    r = m.rank;
    if (m.peer > 0 && m.peer == w.peer(r) && strcmp (m.what, w.what{r}))
      w.count(r) += 1;
    else
      [w.peer(r), w.what{r}, w.count(r)] = deal (m.peer, m.what, m.peer > 0);
    endif
  endfor
  cycle = waiting_cycle (w, done);
endfunction

## The first ranks, in rank order, that wait for each other in a ring, each
## sure of it (said twice, not done), as words; "" when there are none.
function text = waiting_cycle (w, done)
  text = "";
  sure = w.peer > 0 & w.count >= 2 & ! done(:);
  for j = find (sure)'
    ring = j;
    k = w.peer(j);
    while (sure(k) && ! any (ring == k))
      ring(end + 1) = k;
      k = w.peer(k);
    endwhile
    if (k == j)
      words = arrayfun (@(r) sprintf ("rank %d waits for rank %d in %s", r, w.peer(r), w.what{r}), ring, ...
                        "UniformOutput", false);
      text = strjoin (words, "; ");
      return;
    endif
  endfor
endfunction

%!test
%! w = vexa_spmd_waits ([], 4);
%! w.peer = [2; 3; 1; 0]; w.what = {"a"; "b"; "c"; ""}; w.count = [2; 2; 2; 0];
%! cycle = @(w, done) nthargout (2, @vexa_spmd_waits, w, [], 0, 1:4, done);
%! assert (cycle (w, false (4, 1)), "rank 1 waits for rank 2 in a; rank 2 waits for rank 3 in b; rank 3 waits for rank 1 in c");
%! w.count(3) = 1;                                  # rank 3 said it once only: not sure yet
%! assert (cycle (w, false (4, 1)), "");
%! w.count(3) = 2;
%! assert (cycle (w, [false; false; true; false]), "");   # a rank done waits for nobody
%! w.peer = [2; 3; 2; 1];                           # 1 and 4 wait on the ring of 2 and 3
%! w.count = [2; 2; 2; 2];
%! assert (cycle (w, false (4, 1)), "rank 2 waits for rank 3 in b; rank 3 waits for rank 2 in c");
