function [hosts, marker] = unsafe_hosts()
  % Host names and host-file lines that would run `touch MARKER` (a file in
  % this run's temporary folder) if a shell read them on the way to the
  % remote shell or on the other side: each must be refused.
  marker = fullfile(getenv('TEMP'), 'vexa_injected');
  touch = ['touch ' marker];
  hosts = {['vx$(' touch ')'], ['vx`' touch '`'], ["vx\n" touch], ['vx'';' touch ';'''], ...
           ['vx";' touch ';"'], ['-oProxyCommand=' strrep(touch, ' ', '${IFS}')], ...
           ['vxh2 ip=vxh2 lo=$(' strrep(touch, ' ', '${IFS}') ')'], ['vxh2 dx=$(' strrep(touch, ' ', '${IFS}') ')']};
end
