% A second program: joins the virtual machine and reads the summary the
% example left in the mailbox.
addpath(getenv('VEXA_MEX_DIR'));
vexa(201, 3, 0);
if vexa(902, 'vexa_example_summary', 0, 0) > 0
  [summary, name, s] = vexa(707);
  printf('  mailbox entry "%s": pi ~ %.8f from %d samples on %d workers in %.2f s (serial %.2f s)\n', ...
         name, summary.estimate, summary.samples, summary.workers, summary.seconds, summary.serial_seconds);
else
  printf('  no summary in the mailbox\n');
end
vexa(305);
