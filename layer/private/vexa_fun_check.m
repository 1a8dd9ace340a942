function vexa_fun_check (fun, who)
  ## Refuses, before any worker starts, a function the workers cannot see:
  ## a subfunction or a nested function of a file, or one defined in a
  ## script or at the prompt. WHO names the call in the error.
  info = functions (fun);
  name = func2str (fun);
  switch (info.type)
    case "scopedfunction"
      where = sprintf ("a subfunction of %s", info.file);
    case "nested"
      where = sprintf ("a nested function of %s", info.file);
    case "simple"
      if (exist (name) != 103)
        return;                           # a function file, a built-in or a MEX file
      endif
      where = "defined in a script or at the prompt";
    otherwise
      return;                             # anonymous: its body is checked where it runs
  endswitch
  error ("vexa:badFunction", "%s: %s is %s, which the workers cannot see; move it to a file of its own (%s.m) on the path", ...
         who, name, where, name);
endfunction

%!test
%! vexa_fun_check (@sin, "f");            # nothing to say
%! vexa_fun_check (@(x) x, "f");
%!error <f: vexa_fun_check_here is defined in a script or at the prompt, which the workers cannot see; move it to a file of its own \(vexa_fun_check_here.m\)>
%! eval ("function y = vexa_fun_check_here (x), y = x; end");
%! vexa_fun_check (@vexa_fun_check_here, "f");
