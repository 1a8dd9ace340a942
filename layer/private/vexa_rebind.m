function h = vexa_rebind (vexa_rebind_text__, vexa_rebind_ws__)
  ## The anonymous function of text TEXT made anew over the captured values
  ## WS (a structure, one field a value): how a constant's value is left out
  ## of a function that travels, and put back where it arrives.
  for vexa_rebind_name__ = fieldnames (vexa_rebind_ws__)'
    eval ([vexa_rebind_name__{1} " = vexa_rebind_ws__.(vexa_rebind_name__{1});"]);
  endfor
  clear vexa_rebind_name__;
  h = eval (vexa_rebind_text__);
endfunction
