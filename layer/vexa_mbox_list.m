## -*- texinfo -*-
## @deftypefn  {} {@var{entries} =} vexa_mbox_list ()
## @deftypefnx {} {@var{entries} =} vexa_mbox_list (@var{pattern})
## The mailbox's classes matching @var{pattern} (a glob, default
## @qcode{"*"}), as a struct array with the fields @code{name},
## @code{indices}, @code{owners} and @code{flags}.
##
## @example
## @group
## e = vexa_mbox_list ("result*");
## printf ("%s: %d entries\n", e(1).name, numel (e(1).indices));
## @end group
## @end example
## @seealso{vexa_mbox_put, vexa_mbox_get}
## @end deftypefn

function entries = vexa_mbox_list (pattern)
  vexa_need_daemon ("vexa_mbox_list");
  if (nargin < 1), pattern = "*"; endif
  [s, n, names, ~, indices, owners, flags] = vexa (904, pattern);
  vexa_check (s, "listing the mailbox", "vexa:mailbox");
  entries = reshape (struct ("name", {}, "indices", {}, "owners", {}, "flags", {}), 0, 1);
  for k = 1:n
    entries(k, 1) = struct ("name", strtrim (names(k, :)), "indices", indices{k}, "owners", owners{k}, "flags", flags{k});
  endfor
endfunction
