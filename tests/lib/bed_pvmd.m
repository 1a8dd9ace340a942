function pid = bed_pvmd(host)
  % Process id of this run's daemon on a host of the multi-host bed: the one
  % in that host's network namespace.
  holder = strtrim(fileread(fullfile(getenv('VEXA_BED'), [host '.pid'])));
  net = readlink(sprintf('/proc/%s/ns/net', holder));
  pid = [];
  for p = vm_processes('pvmd')
    if strcmp(readlink(sprintf('/proc/%d/ns/net', p)), net), pid = p; end
  end
end
