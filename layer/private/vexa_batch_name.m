function name = vexa_batch_name (who, name)
  ## NAME, checked to be a job's name: a plain word (letters, digits, _ - .,
  ## not starting with a dot), which names its folder; vexa:badArgument else.
  if (! (ischar (name) && rows (name) == 1 && numel (name) <= 200
         && ! isempty (regexp (name, '^[A-Za-z0-9_-][A-Za-z0-9_.-]*$', "once"))))
    error ("vexa:badArgument", ["%s: a job's Name must be a plain word of letters, digits and _ - . " ...
                                "(no / nor blanks, not starting with a dot)"], who);
  endif
endfunction

%!test
%! for ok = {"a", "job-1", "x_2.b", "A.b-c"}
%!   assert (vexa_batch_name ("t", ok{1}), ok{1});
%! endfor
%!test
%! for bad = {"", "a/b", "..", ".hidden", "a b", "a\nb", 3, ["ab"; "cd"], "é"}
%!   fail ("vexa_batch_name ('t', bad{1})", "plain word");
%! endfor
