function [out, status] = vexa_words (op, in)
  ## A value as the words of a PVM buffer in the default encoding (XDR, so
  ## every host reads them alike), and back through the gateway's checked
  ## unpacker, which refuses what no packer made. For values kept in files.
  ##   words = vexa_words ("pack", value)     a column of int32 values, as doubles
  ##   [value, status] = vexa_words ("unpack", words)   status 0, or the unpacker's
  ## The caller's send and receive buffers are left as they were.
  buf = vexa (601, 0);                    # PvmDataDefault
  sending = vexa (604, buf);
  receiving = vexa (603);
  restore = onCleanup (@() put_back (buf, sending, receiving));
  status = 0;
  switch (op)
    case "pack"
      status = vexa (706, in, "");
      if (status != 0)
        [~, text] = vexa_strerror (status);
        error ("vexa:sendFailed", "a value could not be packed: %s", text);
      endif
      [~, bytes] = vexa (606, buf);
      vexa (605, buf);
      [~, out] = vexa (705, bytes / 4, 1);   # XDR words: the length is a multiple of 4
    case "unpack"
      vexa (702, in, numel (in), 1);
      vexa (605, buf);
      [out, ~, status] = vexa (707);
  endswitch
endfunction

function put_back (buf, sending, receiving)
  vexa (604, sending);
  vexa (605, receiving);
  vexa (607, buf);
endfunction
