function [args, list] = vexa_attached_option (args)
  ## The trailing "AttachedFiles", FILES pair of vexa_parfeval and vexa_spmd,
  ## taken off their arguments (LIST is {} without one).
  list = {};
  if (numel (args) >= 2 && ischar (args{end - 1}) && strcmpi (args{end - 1}, "AttachedFiles"))
    list = args{end};
    args(end - 1:end) = [];
  endif
endfunction
