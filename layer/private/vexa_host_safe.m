function ok = vexa_host_safe (lines, who)
  ## Which of LINES (a cell array of host names or host-file lines) can go
  ## to PVM's daemon as they are. The daemon passes a host's name, login
  ## (lo=) and address (ip=) to the remote shell and writes the name into
  ## the command the other side runs, so a quote, a newline or `$(...)`
  ## there would run. A name is letters, digits, ".", "-" and "_", starting
  ## with a letter or digit, optionally after "user@"; a host-file line is
  ## such a name (or "*", the defaults; "&" before it for a host added
  ## later), then options of those characters and "/:~+,%@=", with "$NAME"
  ## for a variable PVM expands; none starts with "-". A blank line is safe.
  ## The gateway checks the rows of 101, 105 and 106 the same way. Given
  ## WHO (the caller's name), the first line that is not safe raises
  ## vexa:badArgument naming it.
  ok = cellfun (@safe, lines);
  bad = find (! ok, 1);
  if (nargin > 1 && ! isempty (bad))
    error ("vexa:badArgument", ["%s: host \"%s\" cannot be passed safely to a remote shell: give a host ", ...
                                "name of letters, digits, \".\", \"-\" and \"_\" (optionally user@ before it), ", ...
                                "and host-file options of the same characters"], who, undo_string_escapes (lines{bad}));
  endif
endfunction

function ok = safe (line)
  ok = false;
  if (! ischar (line) || any (line(:) < 32 & line(:) != 9) || any (line(:) > 126))
    return;
  endif
  fields = regexp (line(:)', '[^ \t]+', "match");
  if (isempty (fields))
    ok = true;
    return;
  endif
  name = regexprep (fields{1}, '^&', '');
  host = '[A-Za-z0-9][A-Za-z0-9._-]*';
  user = '[A-Za-z0-9_][A-Za-z0-9._-]*';
  if (! (strcmp (name, "*") || matches (name, ['(' user '@)?' host])))
    return;
  endif
  value = '([A-Za-z0-9._/:~+,%@=-]|\$[A-Za-z_][A-Za-z0-9_]*|\$\{[A-Za-z_][A-Za-z0-9_]*\})*';
  for f = fields(2:end)
    o = f{1};
    if (strncmp (o, "lo=", 3))
      good = matches (o(4:end), user);
    elseif (strncmp (o, "ip=", 3))
      good = matches (o(4:end), host);
    else
      good = o(1) != "-" && matches (o, value);
    endif
    if (! good)
      return;
    endif
  endfor
  ok = true;
endfunction

function tf = matches (text, pattern)
  tf = ! isempty (regexp (text, ['^' pattern '$'], "once"));
endfunction

%!test
%! good = {"vxh2", "node-01.cluster.example", "alice@vxh2", "&vxh3", "", "  ", ...
%!         "* ep=$HOME/bin:${PVM_ROOT}/bin/$PVM_ARCH wd=/tmp", "vxh2 lo=bob ip=vxh2-ib0 dx=/usr/lib/pvm3/lib/pvmd so=pw sp=1000", ...
%!         "first line"};
%! assert (vexa_host_safe (good), true (size (good)));
%!test
%! bad = {"vx$(touch x)", "vx`id`", "vx'h", "vx\"h", ["vx" "\n" "touch x"], ["vx" "\r"], "vx;id", "vx|id", ...
%!        "-oProxyCommand=id", "&-x", "@vxh2", "a@b@vxh2", "vxh2 lo=$(id)", "vxh2 lo=-oX", "vxh2 ip=-x", ...
%!        "vxh2 dx=/bin/sh;id", "vxh2 ep=$(id)", "vxh2 wd=a'b", "vxh2 -oX", "vx\x7fh", "vxh2 ep=$", "vxh2 ep=${x", ...
%!        "# $(id)"};
%! assert (vexa_host_safe (bad), false (size (bad)));
%!assert (vexa_host_safe ({1, {"vxh2"}}), [false, false])
%!assert (vexa_host_safe ({"vxh2", "vxh3"}, "f"), [true, true])
%!error <f: host "vx\\nid" cannot be passed safely> vexa_host_safe ({"vxh2", "vx\nid"}, "f")
