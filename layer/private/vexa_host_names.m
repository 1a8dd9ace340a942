function names = vexa_host_names (lines)
  ## The host names of host-file LINES: each line's first word, without the
  ## lines of options (*) and comments (#), nor the mark of a host added
  ## later (&).
  names = {};
  for k = 1:numel (lines)
    words = strsplit (strtrim (lines{k}));
    first = words{1};
    if (! isempty (first) && ! any (first(1) == "*#&"))
      names{end + 1} = first;
    endif
  endfor
endfunction

%!assert (vexa_host_names ({"node2 dx=/usr/lib/pvm3/lib/pvmd", "* ep=/x", "# a comment", "&node3", "node4"}), {"node2", "node4"})
%!assert (vexa_host_names ({}), {})
