function y = forge_results(x)
  % An item that, from inside its worker, sends its caller results with the
  % call's own key but item ids out of range, huge, and a malformed error,
  % under the tag its results go with; last two results in a map's own
  % packed form (scalar columns, then no errors as an empty cell too) with
  % the values the items give where their argument is their index, which a
  % map may take and a future must not. They go in the pool's context, which
  % the worker left for the item's.
  m = evalin('caller', 'm');
  bad = {struct('call', m.call, 'ids', 1e9, 'out', {{1}}, 'err', {{[]}}, 'txt', ''), ...
         struct('call', m.call, 'ids', -3, 'out', {{1}}, 'err', {{[]}}, 'txt', ''), ...
         struct('call', m.call, 'ids', m.ids, 'out', {{1}}, 'err', {{'not a struct'}}, 'txt', ''), ...
         struct('call', m.call, 'ids', 1:1e6, 'out', {{}}, 'err', {{}}, 'txt', ''), 42, ...
         scalars_as(m, {ones(numel(m.ids) + 1, 1)}), scalars_as(m, {num2cell(m.ids(:))}), ...
         scalars_as(m, {complex(m.ids(:), 1)}), scalars_as(m, {m.ids(:), m.ids(:)}), ...
         scalars_as(m, {10 * m.ids(:)}), setfield(scalars_as(m, {10 * m.ids(:)}), 'err', {})};
  tag = 7103;
  if isfield(m, 'reply'), tag = m.reply; end  % a future's results have their own tag
  user = vexa(112, evalin('caller', 'pool'));  % items run in the caller's context: the pool's is the worker's own
  for k = 1:numel(bad)
    vexa(2000, vexa(401), tag, bad{k});
  end
  vexa(112, user);
  y = 10 * x;
end

function r = scalars_as(m, scalars)
  r = struct('call', m.call, 'ids', m.ids, 'out', {cell(0, 1)}, 'scalars', {scalars}, 'err', {cell(numel(m.ids), 1)}, 'txt', '');
end
