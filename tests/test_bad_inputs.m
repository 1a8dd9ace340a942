% Every operation with every wrong kind of input: a status or a clear error,
% and the interpreter goes on. 801 (waits for ever) and 104/105 (halt and
% start daemons) are left out; 809 always gets a zero time limit.
vexa(400);
vexa(201, 3, 0);
codes = [101 102 106 107 110 111 112 113 200 201 300 301 302 303 304 305 306 400:410 500 501 ...
         600:607 700:711 800 806 807 808 809 901:904 1302 1303];
bad = {[], '', zeros(0, 3), {}, {1, 2}, struct('a', 1), NaN, Inf, -Inf, 1e300, -5, 1 + 2i, sparse([1 0 2]), ...
       ['ab'; 'cd'], int8(-3), uint64(18446744073709551615), true, @sin, single(NaN), char(zeros(1, 300) + 65)};
tried = 0; errors = 0; statuses = 0;
for code = codes
  for b = 1:numel(bad)
    for nargs = 0:5
      args = repmat(bad(b), 1, nargs);
      if code == 809 && nargs >= 3, args(3:end) = {0}; end
      tried += 1;
      try
        out = cell(1, 3);
        evalc('[out{:}] = vexa(code, args{:});');
        statuses += 1;
      catch err
        errors += 1;
        if isempty(strfind(err.message, 'vexa: ')) && isempty(strfind(err.message, 'out of memory'))
          printf('unexpected error text for %d with %d inputs: %s\n', code, nargs, err.message);
        end
      end
    end
  end
end
printf('bad input sweep: %d calls, %d statuses, %d clear errors\n', tried, statuses, errors);
check(tried == statuses + errors, 'the interpreter survived every call');
[~, nhost] = vexa(404);
check(nhost == 1, 'the virtual machine is still there');
delete(fullfile(getenv('TEMP'), ['pvmedefconf.' user_name()]));  % written by 106 in the sweep
done_testing();
