## -*- texinfo -*-
## @deftypefn  {} {} varvault ("close", @var{name})
## @deftypefnx {} {} varvault ("open", @var{name})
## @deftypefnx {} {} varvault ("clear")
## @deftypefnx {} {} varvault ()
## Keep up to seven named double matrices alive across @code{clear all}.
##
## @code{varvault ("close", "x")} stores the caller's variable @var{x} (a
## full double matrix; an empty value of any class removes the entry);
## @code{varvault ("open", "x")} puts it back into the caller's workspace (an
## empty matrix when nothing is stored); @code{varvault ("clear")} drops
## everything; @code{varvault} alone lists what is stored. Names are at most
## 63 characters.
##
## @example
## @group
## x = magic (4);
## varvault ("close", "x");
## clear all
## varvault ("open", "x");
## disp (x)
## @end group
## @end example
## @end deftypefn
