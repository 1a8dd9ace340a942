## -*- texinfo -*-
## @deftypefn {} {@var{g} =} vexa_constant_guard (@var{id})
## The life of one constant of @code{vexa_constant}: a handle every copy of
## the constant shares. When the last copy goes (cleared, overwritten, or a
## closure that captured it gone), the workers that got the constant's value
## are told to free it. It never travels: a constant goes to the workers as
## its id, its value once.
##
## @example
## @group
## C = vexa_constant (rand (1000));   # holds a vexa_constant_guard
## vexa_cellfun (@@(k) C.Value(k), num2cell (1:8));
## clear C                            # the workers free their copies
## @end group
## @end example
## @seealso{vexa_constant}
## @end deftypefn

classdef vexa_constant_guard < handle
  properties (SetAccess = private)
    Id = "";
  endproperties
  methods
    function g = vexa_constant_guard (id)
      g.Id = id;
    endfunction
    function delete (g)
      try                                 # also while Octave exits, the pool gone
        vexa_pool ("free", {g.Id});
      catch
      end_try_catch
    endfunction
  endmethods
endclassdef
