function [msg, id] = error_of(f)
  % The message and identifier of the error that calling f raises, or ''
  % and '' when it raises none.
  msg = ''; id = '';
  try
    f();
  catch err
    msg = err.message; id = err.identifier;
  end
end
