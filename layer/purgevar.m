## -*- texinfo -*-
## @deftypefn {} {} purgevar (@var{name})
## Remove the environment variable @var{name} from this Octave process.
##
## Tasks started afterwards (through @code{vexa_spawn}, @code{system}, or the
## PVM daemon) do not inherit it. The variable is removed, not set empty.
##
## @example
## @group
## setenv ("SECRET_TOKEN", "x");
## purgevar ("SECRET_TOKEN");
## isempty (getenv ("SECRET_TOKEN"))
## @end group
## @end example
## @end deftypefn
