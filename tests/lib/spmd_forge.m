function y = spmd_forge()
  % A block whose rank 2 sends its caller, in the pool's own message space
  % and under the blocks' result tag, a result with its own key and rank
  % but in a map's packed form (its output as a scalar column), which a
  % block must drop, before its own result.
  if vexa_rank() == 2
    m = evalin('caller', 'm');
    block = vexa(112, evalin('caller', 'pool'));
    vexa(2000, vexa(401), m.reply, struct('call', m.call, 'ids', m.ids, 'out', {cell(0, 1)}, 'scalars', {{7}}, ...
                                          'err', {{[]}}, 'txt', ''));
    vexa(112, block);
  end
  y = vexa_rank();
end
