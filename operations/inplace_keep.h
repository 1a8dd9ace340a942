// Packing into send buffers of in-place encoding (PvmDataInPlace).
//
// The library keeps a pointer to packed data until the message is sent, and
// PVM 3.4.6 crashes on send once an in-place message holds a few dozen
// fragments (one per pack call). So for such a buffer the gateway gathers
// every item, in the encoding's own layout (native bytes, nothing between
// items), into a private staging block, and hands the library that block as
// one byte item just before the buffer is sent, stored, read back or asked
// about. The blocks live until the buffer is freed, replaced by pvm_initsend,
// or the process leaves the virtual machine. Other encodings pack directly.
#pragma once
#include <cstddef>

typedef int (*PackCall)(const void* data, int nitem, int stride);

// Packs nitem items of `size` bytes, `stride` items apart, into the active
// send buffer; the library's status, or -100 when no private copy could be made.
int packItem(PackCall pack, const void* data, int nitem, int stride, size_t size);
// A zero-terminated string, as pvm_pkstr packs it (an int length, terminator
// included, then the bytes).
int packStringItem(const char* text);

// Hands the staged items of this buffer to the library (no-op for others).
int flushStaged(int bufid);
// The library has freed this buffer: its blocks go too.
void releaseKept(int bufid);
void releaseAllKept(void);
