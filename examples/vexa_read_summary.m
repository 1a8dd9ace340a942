% A second program: joins the virtual machine and reads the summary the
% example left in the mailbox.
addpath(getenv('VEXA_MEX_DIR'));
try
  summary = vexa_mbox_get('vexa_example_summary');
  printf('  mailbox entry "summary": %s\n', summary.text);
catch err
  printf('  no summary in the mailbox (%s)\n', err.message);
end
vexa(305);
