% The mailbox: put, fetch, delete, list.
vexa(400);
vexa(201, 3, 0);
multi = 2;  % PvmMboxMultiInstance
for k = 1:3
  vexa(600, 0); vexa(700, k, 1, 1);
  idx(k) = vexa(901, 'vexa_box_a', vexa(602), multi);
end
check(all(idx >= 0) && numel(unique(idx)) == 3, '901 stores three entries in one class');
vexa(600, 0); vexa(701, 'only');
check(vexa(901, 'vexa_box_b', vexa(602), 0) >= 0, '901 stores one entry in another');
buf = vexa(902, 'vexa_box_a', idx(2) + 0.9, 0);
[s, v] = vexa(703, 1, 1);
check(buf > 0 && vexa(603) == buf && v == 2, '902 fetches entry 2 into the receive buffer (index truncated)');
[s, n, names, counts, indices, owners, flags] = vexa(904, 'vexa_box_*');
check(s == 0 && n == 2 && rows(names) == 2, '904 lists two classes');
a = find(strcmp(cellstr(names), 'vexa_box_a'));
b = find(strcmp(cellstr(names), 'vexa_box_b'));
check(~isempty(a) && ~isempty(b) && isequal(counts([a b])', [3 1]), '904 counts three and one');
check(iscell(indices) && isequal(size(indices), [2 1]) && isequal(size(indices{a}), [1 3]) && isequal(size(owners{b}), [1 1]), '904 cells hold rows of the entry counts');
check(isequal(sort(indices{a}), sort(idx)) && all(owners{a} == vexa(400)) && numel(flags{a}) == 3, '904 gives indices, owners and flags');
[s, n, names, counts, indices] = vexa(904, 'nothing_matches_this');
check(s == 0 && n == 0 && isempty(names) && isequal(size(counts), [0 1]) && isequal(size(indices), [0 1]), '904 with no match: empty outputs');
check(vexa(903, 'vexa_box_b', 0, 0) == 0, '903 deletes');
tic;
check(vexa(901, 'vexa_box_c', 9999, 0) == -16 && toc < 5, '901 of a buffer id that names no buffer: PvmNoSuchBuf, no wait');
check(vexa(902, 'vexa_box_b', 0, 0) < 0, 'the deleted entry is gone');
for code = [901 902 903]
  name = {'vexa_putinfo', 'vexa_recvinfo', 'vexa_delinfo'}{code - 900};
  check(strcmp(error_of(@() vexa(code, ['ab'; 'cd'], 0, 0)), sprintf('vexa: %s(): name must be a single string', name)), sprintf('%d with two rows', code));
end
check(strcmp(error_of(@() vexa(904, ['ab'; 'cd'])), 'vexa: vexa_getmboxinfo(): pattern must be a single string'), '904 with two rows');
done_testing();
