## -*- texinfo -*-
## @deftypefn {} {@var{waiting} =} inputpoll ()
## Answer whether console input is waiting: always 0 here.
##
## Programs written for a host that can poll its console call this between
## steps; under Octave nothing is ever waiting.
##
## @example
## if (! inputpoll ()), disp ("no input waiting"); endif
## @end example
## @end deftypefn
