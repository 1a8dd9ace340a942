% A task of the hosts bench: answers every value multicast to it (tag 1)
% with its size, until tag 2.
addpath(getenv('VEXA_MEX_DIR'));
while true
  [x, src, tag] = vexa_recv(-1, -1);
  if tag == 2, break; end
  vexa_send(vexa_parent(), 3, numel(x));
end
vexa(305);
