function vexa_worker_leftovers (op, tids)
  ## What a task of this host leaves when it does not end by itself: the
  ## files the library names after its pid, the sockets of its direct routes
  ## (PVM_TMP or /tmp: pvmtmp<pid>.<n>), and a worker's attached-files folder
  ## (TEMP: vexa_files_<pid>_...). Such a file is stale once no live process
  ## of this user has that pid (a later process that gets the pid could not
  ## enrol); only this user's files are touched, never through a link.
  ##   vexa_worker_leftovers ("kill", tids)  the tasks killed (304); those of
  ##                                         this host waited for (2 s at
  ##                                         most, Ctrl-C ends it) and what
  ##                                         they left removed
  ##   vexa_worker_leftovers ("sweep")       what ended processes of this
  ##                                         user left, removed
  switch (op)
    case "kill"
      if (isempty (tids))
        return;                       # most maps end with no worker busy
      endif
      [s, ~, ids, ~, ~, ~, ~, pids] = vexa (405, vexa (406, vexa (400)));
      ours = [];
      for t = tids(:)'
        k = find (ids == t, 1);
        if (s >= 0 && ! isempty (k) && pids(k) > 0)
          ours(end + 1) = pids(k);
        endif
        vexa (304, t);
      endfor
      waiting = tic ();
      while (any (arrayfun (@alive, ours)) && toc (waiting) < 2)
        pause (0.01);
      endwhile
      remove (ours(! arrayfun (@alive, ours)));
    case "sweep"
      names = glob (fullfile (library_folder (), "pvmtmp*"));
      if (! isempty (getenv ("TEMP")))
        names = [names; glob(fullfile (getenv ("TEMP"), "vexa_files_*"))];
      endif
      pids = cellfun (@pid_of, names);
      pids = unique (pids(pids > 0));
      remove (pids(! arrayfun (@alive, pids)));
  endswitch
endfunction

function dir = library_folder ()
  dir = getenv ("PVM_TMP");
  if (isempty (dir)), dir = "/tmp"; endif
endfunction

## The pid a leftover's name gives, or 0.
function pid = pid_of (name)
  t = regexp (name, '(?:/pvmtmp(\d+)\.\d+|/vexa_files_(\d+)_[A-Za-z0-9]+)$', "tokens", "once");
  pid = 0;
  if (! isempty (t))
    pid = str2double ([t{:}]);
  endif
endfunction

## A live process of this user has that pid (a zombie holds no files).
function yes = alive (pid)
  [st, err] = stat (sprintf ("/proc/%d", pid));
  yes = err == 0 && st.uid == geteuid ();
  if (yes)
    try
      yes = isempty (regexp (fileread (sprintf ("/proc/%d/stat", pid)), '\) [ZX] ', "once"));
    catch
      yes = false;                    # gone meanwhile
    end_try_catch
  endif
endfunction

function remove (pids)
  for pid = pids(:)'
    for f = glob (sprintf ("%s/pvmtmp%06d.*", library_folder (), pid))'
      [st, err] = lstat (f{1});
      if (err == 0 && st.uid == geteuid () && ! S_ISDIR (st.mode))
        unlink (f{1});
      endif
    endfor
    folders = {};
    if (! isempty (getenv ("TEMP")))
      folders = glob (fullfile (getenv ("TEMP"), sprintf ("vexa_files_%d_*", pid)));
    endif
    for f = folders(:)'
      [st, err] = lstat (f{1});
      if (err == 0 && st.uid == geteuid () && S_ISDIR (st.mode))
        vexa_remove_folder (f{1});
      endif
    endfor
  endfor
endfunction

%!test
%! d = tempname (); mkdir (d);
%! was = {getenv("PVM_TMP"), getenv("TEMP")};
%! setenv ("PVM_TMP", d); setenv ("TEMP", d);
%! unwind_protect
%!   [~, dead] = system ("sh -c 'echo $$'");   # a process that has ended
%!   dead = str2double (dead);
%!   mine = getpid ();
%!   for p = [dead mine]
%!     fclose (fopen (sprintf ("%s/pvmtmp%06d.1", d, p), "w"));
%!     mkdir (sprintf ("%s/vexa_files_%d_AbC123xyz0Qw", d, p));
%!   endfor
%!   fclose (fopen (fullfile (d, "pvmtmpabc.0"), "w"));
%!   vexa_worker_leftovers ("sweep");
%!   assert (sort ({dir(d).name}), sort ({".", "..", sprintf("pvmtmp%06d.1", mine), ...
%!                                        sprintf("vexa_files_%d_AbC123xyz0Qw", mine), "pvmtmpabc.0"}));
%! unwind_protect_cleanup
%!   for k = 1:2, if (isempty (was{k})), unsetenv ({"PVM_TMP", "TEMP"}{k}); else, setenv ({"PVM_TMP", "TEMP"}{k}, was{k}); endif, endfor
%!   confirm_recursive_rmdir (false, "local");
%!   rmdir (d, "s");
%! end_unwind_protect
