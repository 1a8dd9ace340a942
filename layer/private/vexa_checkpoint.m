function cp = vexa_checkpoint (op, varargin)
  ## The file of a checkpointed map: each item's outcome (its outputs, or its
  ## error) kept as it arrives, so that the same call run again computes
  ## only the items without one. The file is a header naming its call (a
  ## digest of the function, what it captures, the inputs and the options
  ## that change results) and records of outcomes, each its words as a PVM
  ## buffer holds them (read back by the gateway's checked unpacker) and a
  ## digest of them. A record torn by a crash at the end is dropped; any
  ## other damage refuses the whole file, which is left as it was.
  ##   cp = vexa_checkpoint ("open", file, digest, n, nout)  kept outcomes read
  ##   cp = vexa_checkpoint ("add", cp, ids, out, err)       written within a second
  ##   cp = vexa_checkpoint ("add_columns", cp, ids, cols)   outputs as scalar columns
  ##   cp = vexa_checkpoint ("flush", cp)                    written now
  ##   vexa_checkpoint ("close", cp)
  ##   cp = vexa_checkpoint ("read", file)                   no digest asked for
  ##   d = vexa_checkpoint ("digest", value)                 what a header names
  ## CP.kept (n-by-1 logical), CP.out (n-by-nout), CP.err (n-by-1, [] or the
  ## error's message and identifier).
  FILE_MAGIC = 1448624976;                # "VXCP"
  RECORD_MAGIC = 1448628785;              # "VXR1"
  switch (op)
    case "digest"
      cp = digest_of (vexa_words ("pack", varargin{1}));
    case {"open", "read"}
      file = varargin{1};
      [words, cp] = read_file (file, FILE_MAGIC, RECORD_MAGIC);
      if (strcmp (op, "read"))
        return;
      endif
      [digest, n, nout] = varargin{2:4};
      if (isempty (words))                # a new file
        cp = fresh (file, digest, n, nout);
        write_words (file, "w", [FILE_MAGIC; 1; n; nout; digest(:)]);
      elseif (! (isequal (cp.digest, digest(:)) && cp.n == n && cp.nout == nout))
        error ("vexa:checkpointMismatch", ["vexa_cellfun: the checkpoint %s belongs to another call (another " ...
               "function, inputs or options); give this call a file of its own, or delete that one"], file);
      elseif (cp.good < numel (words))     # a record torn by a crash: the file is made whole again
        rename (keep_words (file, words(1:cp.good)), file);
      endif
      cp.fid = fopen (file, "a");
      if (cp.fid < 0)
        error ("vexa:checkpointFile", "vexa_cellfun: the checkpoint %s cannot be written to", file);
      endif
      cp.flushed = tic ();
    case {"add", "add_columns"}           # OUT a row an item, or (add_columns)
      if (strcmp (op, "add"))             # the outputs as scalar columns, none failed
        [cp, ids, out, err] = varargin{:};
        cp.pending{end + 1} = struct ("ids", ids(:), "out", {out}, "err", {err(:)});
      else
        [cp, ids, cols] = varargin{:};
        cp.pending{end + 1} = struct ("ids", ids(:), "scalars", {cols}, "err", {{}});
      endif
      if (toc (cp.flushed) >= 1)
        cp = vexa_checkpoint ("flush", cp);
      endif
    case "flush"                          # one record of all that came since: whole, or torn at the end
      cp = varargin{1};
      if (! isempty (cp.pending))
        words = vexa_words ("pack", cp.pending);
        fwrite (cp.fid, [RECORD_MAGIC; numel(words); -(numel (words) + 1); words; digest_of(words)], "int32");
        fflush (cp.fid);
        cp.pending = {};
      endif
      cp.flushed = tic ();
    case "close"
      cp = vexa_checkpoint ("flush", varargin{1});
      fclose (cp.fid);
  endswitch
endfunction

function cp = fresh (file, digest, n, nout)
  cp = struct ("file", file, "digest", digest(:), "n", n, "nout", nout, "kept", false (n, 1), ...
               "out", {cell(n, nout)}, "err", {cell(n, 1)}, "good", 8, "pending", {{}}, "fid", -1, "flushed", []);
endfunction

## WORDS: the file's int32 words (empty for a missing or empty file); CP its
## header and kept outcomes, CP.good the words up to the last whole record.
function [words, cp] = read_file (file, FILE_MAGIC, RECORD_MAGIC)
  cp = [];
  words = [];
  [info, err] = lstat (file);
  if (err != 0)
    return;                               # none yet
  endif
  if (! S_ISREG (info.mode) || info.uid != getuid () || bitand (info.mode, 18))   # 022: group or others may write
    error ("vexa:checkpointFile", ["vexa_cellfun: the checkpoint %s is not a plain file of yours that only " ...
                                   "you may write; it is left as it is: give another file"], file);
  endif
  fid = fopen (file, "r");
  if (fid < 0)
    error ("vexa:checkpointFile", "vexa_cellfun: the checkpoint %s is no file this Octave can read", file);
  endif
  words = fread (fid, Inf, "int32=>double");
  fclose (fid);
  if (isempty (words))
    return;
  endif
  bad = @(why) error ("vexa:checkpointCorrupt", ["vexa_cellfun: %s is not a vexa checkpoint, or was changed " ...
                      "(%s); it is left as it is: give another file"], file, why);
  if (numel (words) < 8 || words(1) != FILE_MAGIC || words(2) != 1 || words(3) < 0 || words(4) < 1)
    bad ("no checkpoint header");
  endif
  cp = fresh (file, words(5:8), words(3), words(4));
  at = 8;
  while (at < numel (words))
    ## A record: its mark, its length and the length's check, the words, their
    ## digest. Only a crash cuts one short, at the end of the file: a record
    ## whose head is whole and checks out but runs past the end is dropped;
    ## any other damage refuses the file.
    if (numel (words) - at < 3)
      break;                              # torn at the end by a crash: dropped
    endif
    len = words(at + 2);
    if (words(at + 1) != RECORD_MAGIC || len < 1 || words(at + 3) != -(len + 1))
      bad (sprintf ("no record at word %d", at + 1));
    endif
    if (at + 7 + len > numel (words))
      break;                              # torn at the end by a crash: dropped
    endif
    payload = words(at + 4:at + 3 + len);
    if (! isequal (digest_of (payload), words(at + 4 + len:at + 7 + len)))
      bad (sprintf ("the record at word %d does not match its digest", at + 1));
    endif
    [parts, status] = vexa_words ("unpack", payload);
    if (status != 0 || ! iscell (parts) || isempty (parts) || ! all (cellfun (@(r) valid_record (r, cp.n, cp.nout), parts(:))))
      bad (sprintf ("the record at word %d holds no outcomes of this call", at + 1));
    endif
    for p = parts(:)'
      r = p{1};
      if (isfield (r, "scalars"))
        cp.out(r.ids, :) = vexa_scalar_columns ("cells", r.scalars);
        cp.err(r.ids) = {[]};
      else
        cp.out(r.ids, :) = r.out;
        cp.err(r.ids) = r.err;
      endif
      cp.kept(r.ids) = true;
    endfor
    at += 7 + len;
    cp.good = at;
  endwhile
endfunction

## Whether part R of a record holds outcomes of items of this call: IDS, and either
## OUT (a row an item) and ERR, or SCALARS (an output a column) and no ERR.
function ok = valid_record (r, n, nout)
  ok = isstruct (r) && isscalar (r) && isfield (r, "ids") && isfield (r, "err") && isnumeric (r.ids) && iscell (r.err);
  if (! ok)
    return;
  endif
  ids = r.ids(:);
  ok = ! isempty (ids) && all (ids >= 1 & ids <= n & ids == fix (ids));
  if (ok && isfield (r, "scalars") && ! isfield (r, "out"))
    ok = isempty (r.err) && iscell (r.scalars) && numel (r.scalars) == nout ...
         && vexa_scalar_columns ("valid", r.scalars, numel (ids), nout);
  elseif (ok && isfield (r, "out") && ! isfield (r, "scalars"))
    ok = iscell (r.out) && isequal (size (r.out), [numel(ids), nout]) && numel (r.err) == numel (ids) ...
         && all (cellfun (@(e) isempty (e) || (isstruct (e) && isscalar (e) && isfield (e, "message") ...
                                                && isfield (e, "identifier") && ischar (e.message)), r.err(:)));
  else
    ok = false;
  endif
endfunction

function d = digest_of (words)
  hex = hash ("md5", char (typecast (int32 (words(:)), "uint8"))');
  d = double (typecast (uint8 (hex2dec (reshape (hex, 2, [])')), "int32"));
endfunction

function write_words (file, mode, words)
  mask = umask (77);                      # (octal, as umask reads it) a new file is the user's alone
  fid = fopen (file, mode);
  umask (mask);
  if (fid < 0)
    error ("vexa:checkpointFile", "vexa_cellfun: the checkpoint %s cannot be written", file);
  endif
  fwrite (fid, words, "int32");
  fclose (fid);
endfunction

## The words written beside FILE (in its folder, so that renaming it over
## FILE replaces the file in one step); the name of that copy.
function name = keep_words (file, words)
  name = sprintf ("%s.%d.part", file, vexa_new_key ());
  write_words (name, "w", words);
endfunction
