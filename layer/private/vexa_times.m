function t = vexa_times (n)
  ## How often, in words, for the errors that count an item's or a future's
  ## tries: "once", "twice", "3 times".
  if (n == 1)
    t = "once";
  elseif (n == 2)
    t = "twice";
  else
    t = sprintf ("%d times", n);
  endif
endfunction

%!assert (vexa_times (1), "once")
%!assert (vexa_times (2), "twice")
%!assert (vexa_times (4), "4 times")
