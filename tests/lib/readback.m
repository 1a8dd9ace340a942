function readback()
  % Makes the active send buffer the receive buffer, to read back what was packed.
  vexa(605, vexa(602));
end
