function kb = resident_kb()
  % This process's resident set size in kB.
  s = fileread('/proc/self/status');
  kb = str2double(regexp(s, 'VmRSS:\s+(\d+)', 'tokens', 'once'){1});
end
