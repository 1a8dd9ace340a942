function value = vexa_names (kind, name)
  ## The numbers PVM gives its names, one table per kind: a name (any case)
  ## or a number gives the number; an unknown name is an error that lists
  ## the known ones.
  persistent tables
  if (isempty (tables))
    tables = struct ( ...
      "encoding", {{"default", 0; "raw", 1; "inplace", 2; "in place", 2}}, ...
      "option",   {{"Route", 1; "DebugMask", 2; "AutoErr", 3; "OutputTid", 4; "OutputCode", 5; ...
                    "FragSize", 10; "ResvTids", 11; "ShowTids", 18; "NoReset", 25}}, ...
      "route",    {{"DontRoute", 1; "AllowDirect", 2; "RouteDirect", 3; "direct", 3}}, ...
      "notify",   {{"TaskExit", 1; "HostDelete", 2; "HostAdd", 3}}, ...
      "mailbox",  {{"Default", 0; "Persistent", 1; "MultiInstance", 2; "OverWritable", 4; ...
                    "FirstAvail", 8; "ReadAndDelete", 16; "WaitForInfo", 32}});
  endif
  if (isnumeric (name) || islogical (name))
    value = double (name);
    return;
  endif
  table = tables.(kind);
  hit = strcmpi (table(:, 1), name);
  if (! any (hit))
    error ("vexa:badName", "unknown %s name '%s': use one of %s", kind, name, strjoin (table(:, 1)', ", "));
  endif
  value = table{find (hit, 1), 2};
endfunction
