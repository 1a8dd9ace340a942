% Every operation with every wrong kind of input: a status or a clear error,
% and the interpreter goes on. 801 (waits for ever) and 104/105 (halt and
% start daemons) are left out; 809 always gets a zero time limit. Of our own
% codes, those that lend and borrow arrays.
vexa(400);
vexa(201, 3, 0);
codes = [101 102 106 107 110 111 112 113 200 201 300 301 302 303 304 305 306 400:410 500 501 ...
         600:607 700:711 800 806 807 808 809 901:904 1302 1303 2008 2009 2011 2012];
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

% Around a valid call, one input at a time: the other inputs stay good, so a
% bad value reaches the library's own use of it (an empty task name with
% ntask 1, say). Flags of 300/306 and 902 and the times of 809 stay good:
% spawn flags start debuggers, PvmMboxWaitForInfo waits for an entry that
% never comes, and a character time would wait a minute.
me = vexa(400);
mbuf = vexa(600, 0); vexa(700, 1, 1, 1);
valid = {
  102, {'vexa_no_such_host'}; 106, {'a line'}; 112, {0}; 113, {12345}; 200, {3}; 201, {3, 0};
  300, {'/bin/true', '', 0, '', 1}; 301, {'VEXA_SWEEP'}; 302, {'VEXA_SWEEP'}; 303, {0}; 304, {2^30};
  306, {'/bin/true', '', 0, '', 1}; 402, {me}; 403, {'vexa_no_such_host'}; 405, {0}; 406, {me};
  407, {'sweep'}; 408, {'LINUX64'}; 500, {2^30, 0}; 501, {1, 99, 1, 2^30}; 600, {0}; 601, {0};
  604, {mbuf}; 605, {mbuf}; 606, {mbuf}; 700, {1, 1, 1}; 701, {'x'}; 702, {1, 1, 1}; 703, {1, 1};
  705, {1, 1}; 706, {1, 'x'}; 710, {1, 1, 1}; 711, {1, 1}; 800, {me, 77}; 806, {me, 77}; 807, {me, 77};
  808, {me, 77}; 809, {me, 77, 0, 0}; 901, {'vexa_sweep', mbuf, 0}; 902, {'vexa_sweep', 0, 0};
  903, {'vexa_sweep', 0, 0}; 904, {'*'};
};
kept_good = @(code, k) (any(code == [300 306 902]) && k == 3) || (code == 809 && k >= 3);
tried = 0; survived = 0;
for row = 1:rows(valid)
  [code, args] = valid{row, :};
  for k = 1:numel(args)
    if kept_good(code, k), continue; end
    for b = 1:numel(bad)
      call = args; call{k} = bad{b};
      tried += 1;
      try
        out = cell(1, 3);
        evalc('[out{:}] = vexa(code, call{:});');
        survived += 1;
      catch err
        survived += ~isempty(strfind(err.message, 'vexa: ')) || ~isempty(strfind(err.message, 'out of memory'));
      end
      vexa(201, 3, 0);
      if vexa(602) <= 0, vexa(600, 0); end
    end
  end
end
printf('one-at-a-time sweep: %d calls\n', tried);
check(tried == survived, 'one bad input around a valid call: a status or a clear vexa error, every time');
% Refusals that answer with a status print the same form.
empty_task = @(code) sprintf('vexa(%d): argument 2 (task) must be a name, not empty\n', code);
out = evalc('s = vexa(300, '''', '''', 0, '''', 1);');
check(s == -2 && strcmp(out, empty_task(300)), '300 with an empty task name is refused before the library sees it');
out = evalc('[s, tids] = vexa(306, '''', '''', 0, '''', 1);');
check(s == -2 && numel(tids) == 1 && strcmp(out, empty_task(306)), '306 with an empty task name is refused before the library sees it');
out = evalc('[s, tids] = vexa(2003, '''', '''', ''h'', 1);');
check(isequal(s, -2) && isequal(tids, 0) && strcmp(out, empty_task(2003)), '2003 with an empty task name is refused before the library sees it');
% Argument errors where the system has no text of its own take one form,
% "vexa(<code>): argument <n> (<what>) must be <expected>" (the code being
% argument 1), with the identifier vexa:badArgument; each is raised before
% anything is sent or spawned, and the interpreter goes on.
[~, tasks_before] = vexa(405, 0);
given = @(op, n) sprintf('given: %s reads %d input%s after the code', op, n, {'s', ''}{(n == 1) + 1});
bad_calls = {
  300,  {'/bin/true', '', 0, '', -1},        6, 'ntask',   '0 or more';
  306,  {'/bin/true', '', 0, '', -1},        6, 'ntask',   '0 or more';
  407,  {['ab'; 'cd']},                      2, 'text',    'a string of one row';
  408,  {['ab'; 'cd']},                      2, 'arch',    'a string of one row';
  501,  {1, 99, 3, me},                      4, 'count',   'at most the number of task ids given';
  501,  {1, 99, 1, {me}},                    5, 'tids',    'a full numeric array';
  700,  {sparse([1 2]), 2, 1},               2, 'values',  'a full array, not sparse: use full()';
  702,  {sparse([1 2]), 2, 1},               2, 'values',  'a full array, not sparse: use full()';
  710,  {sparse([1 2]), 2, 1},               2, 'values',  'a full array, not sparse: use full()';
  806,  {'abc', 77},                         2, 'tids',    'a full numeric array';
  806,  {sparse(me), 77},                    2, 'tids',    'a full numeric array';
  2000, {{me}, 77, 1},                       2, 'tid',     'a full numeric array';
  2000, {me, 77, 1, ['ab'; 'cd']},           5, 'name',    'a string of one row';
  2000, {me, 77, 1, 5},                      5, 'name',    'a string of one row';
  2002, {me, 77, 0, 0},                      4, 'most',    '1 or more';
  2003, {char('a', 'b'), '', 'h', 1},        2, 'task',    'a string of one row';
  2003, {'/bin/true', '', 7, 1},             4, 'hosts',   'a character matrix of at most 4096 rows, a name a row';
  2003, {'/bin/true', '', ' ', 1},           4, 'hosts',   'a name in every row';
  2003, {'/bin/true', '', char('h1', 'h2'), 1}, 5, 'counts', 'one count for each host';
  2003, {'/bin/true', '', 'h', -1},          5, 'counts',  'whole numbers from 0 to 4096';
  2003, {'/bin/true', '', 'h', {1}},         5, 'counts',  'a full numeric array';
  800,  {me},                                3, 'msgtag',  given('vexa_send', 2);
  809,  {me, 77, 0},                         5, 'microseconds', given('vexa_trecv', 4);
  2009, {me},                                3, 'address', given('vexax_borrow', 4);
  304,  {},                                  2, 'tid',     given('vexa_kill', 1);
};
for k = 1:rows(bad_calls)
  [code, args, n, what, expected] = bad_calls{k, :};
  [msg, id] = error_of(@() vexa(code, args{:}));
  want = sprintf('vexa: vexa(%d): argument %d (%s) must be %s', code, n, what, expected);
  if n - 1 <= numel(args), bad = sprintf('a %s %s', mat2str(size(args{n - 1})), class(args{n - 1})); else, bad = 'nothing'; end
  check(strcmp(msg, want) && strcmp(id, 'vexa:badArgument') && vexa(400) == me, ...
        sprintf('%d given %s as argument %d: "%s", and the interpreter goes on', code, bad, n, want(7:end)));
end
[~, tasks_after] = vexa(405, 0);
check(tasks_after == tasks_before && vexa(808, me, 77) == 0, 'the refused calls spawned nothing and sent nothing');
vexa(903, 'vexa_sweep', 0, 0);
[~, nhost] = vexa(404);
check(nhost == 1, 'the virtual machine is still there');
delete(fullfile(getenv('TEMP'), ['pvmedefconf.' user_name()]));  % written by 106 in the sweep
done_testing();
