function key = vexa_fun_key (fun)
  ## What tells this function with what it captured from another, so that a
  ## worker that has it need not get it again: its text, and for each
  ## captured value its class, size and a digest of its data (a constant by
  ## its id). A value that cannot be told cheaply (a cell, a structure, more
  ## than 256 MB of data) makes the key one of this call alone.
  persistent calls;
  if (isempty (calls)), calls = 0; endif
  info = functions (fun);
  key = [info.function "|" info.file];
  if (! isfield (info, "workspace") || isempty (info.workspace))
    return;
  endif
  ws = info.workspace{1};
  if (numfields (ws) == 0)
    return;                               # captured nothing: the common case, kept cheap
  endif
  bytes = 0;
  for name = fieldnames (ws)'
    v = ws.(name{1});
    if (vexa_constants ("is", v))
      key = [key sprintf("|%s=constant:%s", name{1}, v.VexaConstant)];
      continue;
    endif
    ok = (isnumeric (v) || islogical (v) || ischar (v)) && ! issparse (v);
    if (ok)
      data = v(:);
      if (iscomplex (data)), data = [real(data); imag(data)]; endif
      if (islogical (data) || ischar (data)), data = uint8 (data); endif
      bytes += numel (data) * sizeof (data(1:min (end, 1)));
      ok = bytes <= 2^28;
    endif
    if (! ok)
      calls += 1;
      key = sprintf ("call %d %d", getpid (), calls);   # sent once per call
      return;
    endif
    key = [key sprintf("|%s=%s%s:%s", name{1}, class (v), mat2str (size (v)), ...
                        hash ("md5", char (typecast (data(:)', "uint8"))))];
  endfor
endfunction
