% A worker for the tests: serves requests from any task until told to stop.
%   tag 1: sends the message back unchanged
%   tag 2: unpacks one array (707) and sends back it, its name and the status
%   tag 3: evaluates the code in the array it receives and sends back the result
%   tag 999: leaves the virtual machine and exits
crash_dumps_octave_core(false);  % a halt ends workers with SIGTERM: no core file in $HOME
addpath(getenv('VEXA_MEX_DIR'));
vexa(400);
while true
  buf = vexa(801, -1, -1);
  if buf <= 0, break; end
  [~, ~, tag, src] = vexa(606, buf);
  if tag == 999, break; end
  switch tag
    case 1
      vexa(604, buf);
      vexa(800, src, tag);
      vexa(604, 0);
    case 2
      [value, name, status] = vexa(707);
      vexa(600, 0);
      vexa(706, value, name);
      vexa(706, status, 'status');
      vexa(800, src, tag);
    case 3
      [code, ~, status] = vexa(707);
      try
        result = eval(code);
      catch err
        result = ['error: ' err.message];
      end
      vexa(600, 0);
      vexa(706, result, 'result');
      vexa(800, src, tag);
  end
end
vexa(305);
exit(0);
