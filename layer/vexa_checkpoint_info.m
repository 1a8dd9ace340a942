## -*- texinfo -*-
## @deftypefn  {} {} vexa_checkpoint_info (@var{file})
## @deftypefnx {} {@var{info} =} vexa_checkpoint_info (@var{file})
## What the checkpoint @var{file} of a map (@qcode{"Checkpoint"} of
## @code{vexa_cellfun} and @code{vexa_arrayfun}) holds: a structure with
## @code{Items} (the call's number of items), @code{Kept} (items whose
## outputs are kept), @code{Failed} (items whose error is kept) and
## @code{Missing} (items the same call run again would compute). Without an
## output it prints one line. A file that is no checkpoint, or was changed,
## raises @code{vexa:checkpointCorrupt} and is left as it is. The file is
## read through the virtual machine's buffers: it is joined, or started,
## as @code{vexa_cellfun} does.
##
## @example
## @group
## r = vexa_cellfun (@@(x) x^2, num2cell (1:100), "Checkpoint", "squares.ckpt");
## vexa_checkpoint_info ("squares.ckpt")
##   @print{} squares.ckpt: 100 items, 100 kept, 0 failed, 0 missing
## @end group
## @end example
## @seealso{vexa_cellfun, vexa_arrayfun}
## @end deftypefn

function info = vexa_checkpoint_info (file)
  if (nargin != 1 || ! (ischar (file) && rows (file) == 1 && ! isempty (file)))
    error ("vexa:badArgument", "vexa_checkpoint_info: call it with the name of a checkpoint file");
  endif
  if (! vexa_member ())
    vexa_start ();
  endif
  cp = vexa_checkpoint ("read", file);
  if (isempty (cp))
    error ("vexa:checkpointFile", "vexa_checkpoint_info: there is no checkpoint %s (or it is empty)", file);
  endif
  failed = cp.kept & ! cellfun ("isempty", cp.err);
  s = struct ("Items", cp.n, "Kept", sum (cp.kept & ! failed), "Failed", sum (failed), "Missing", sum (! cp.kept));
  if (nargout > 0)
    info = s;
  else
    printf ("%s: %d items, %d kept, %d failed, %d missing\n", file, s.Items, s.Kept, s.Failed, s.Missing);
  endif
endfunction
