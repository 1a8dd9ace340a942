// Packing into a send buffer of in-place encoding: the library keeps a pointer
// to the packed data until the message is sent, so what it points to must
// outlive the gateway call. Every pack goes through keepForSendBuffer, which
// returns the data itself for the other encodings and otherwise a private copy
// that lives until the buffer is freed (or replaced by pvm_initsend).
#pragma once
#include <cstddef>

// Null only when the copy cannot be made (out of memory or too many buffers).
const void* keepForSendBuffer(const void* data, size_t bytes);
// The library has freed this buffer (or will not use its data again).
void releaseKept(int bufid);
void releaseAllKept(void);

// pvm_pkstr into an in-place buffer would keep a pointer to the library's own
// stack copy of the length: there the string goes as its two parts, an int
// length (terminator included) and the bytes, which is what pvm_pkstr sends
// and pvm_upkstr reads. Returns the library's status, or -100 when no copy could be kept.
int packStringKept(const char* text);
