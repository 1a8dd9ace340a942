function files = vexa_attached (who, list, fun)
  ## The files a call sends to its workers ("AttachedFiles"), read here:
  ## files.names, files.data (uint8), files.if_missing, files.modes (a
  ## worker's copy is no wider than its original), and files.key (their
  ## names and digests: a worker that has them gets them once). The named
  ## function FUN's own file, when it is one of the user's, goes too, marked
  ## to be written only where that function cannot be seen. files.key is ""
  ## when there is nothing to send.
  if (nargin < 3), fun = []; endif
  files = struct ("key", "", "names", {{}}, "data", {{}}, "if_missing", false (1, 0), "modes", zeros (1, 0));
  if (isempty (list) && ! (is_function_handle (fun) && strcmp (functions (fun).type, "simple")))
    return;                           # nothing to send: the common case, kept cheap
  endif
  if (ischar (list)), list = {list}; endif
  if (! iscellstr (list))
    error ("vexa:badArgument", "%s: AttachedFiles must be a file name or a cell array of them", who);
  endif
  paths = {};
  for k = 1:numel (list)
    p = list{k};
    if (exist (p, "file") != 2 || isfolder (p))
      found = file_in_loadpath (p);
      if (isempty (found))
        found = which (p);
      endif
      if (isempty (found) || isfolder (found))
        error ("vexa:badArgument", "%s: the attached file '%s' is not there (give a path, or a file on the load path)", who, p);
      endif
      p = found;
    endif
    paths{end + 1} = p;
  endfor
  own = own_file (fun);
  if (! isempty (own) && ! any (strcmp (paths, own)))
    paths{end + 1} = own;
  endif
  for k = 1:numel (paths)
    [~, base, ext] = fileparts (paths{k});
    fid = fopen (paths{k}, "r");
    if (fid < 0)
      error ("vexa:badArgument", "%s: cannot read the attached file '%s'", who, paths{k});
    endif
    data = fread (fid, Inf, "uint8=>uint8")';
    fclose (fid);
    files.modes(end + 1) = stat (paths{k}).mode;
    files.names{end + 1} = [base ext];
    files.data{end + 1} = data;
    files.if_missing(end + 1) = ! isempty (own) && strcmp (paths{k}, own) && k > numel (list);
    files.key = [files.key, base, ext, ":", hash("md5", char (data)), "|"];
  endfor
endfunction

## The file of a named function of the user's (not Octave's, not this
## package's), or "".
function file = own_file (fun)
  file = "";
  if (! is_function_handle (fun))
    return;
  endif
  info = functions (fun);
  if (! strcmp (info.type, "simple"))
    return;
  endif
  f = which (info.function);
  here = fileparts (fileparts (mfilename ("fullpath")));
  if (! isempty (f) && exist (f, "file") == 2 && ! strncmp (f, OCTAVE_HOME (), numel (OCTAVE_HOME ())) ...
      && ! strncmp (f, here, numel (here)) && any (strcmp (f(end-1:end), {".m"})))
    file = f;
  endif
endfunction
