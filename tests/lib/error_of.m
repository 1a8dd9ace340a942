function msg = error_of(f)
  % The message of the error that calling f raises, or '' when it raises none.
  msg = '';
  try
    f();
  catch err
    msg = err.message;
  end
end
