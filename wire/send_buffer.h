// The one owner of what goes into send buffers.
//
// The library keeps a pointer to the data of every pack into an in-place
// buffer (PvmDataInPlace) until the message is sent, and PVM 3.4.6 crashes
// on send once such a message holds a few dozen fragments (one per pack).
// So for an in-place buffer every item is gathered, in the encoding's own
// layout (native bytes, nothing between items), into a private block, and
// the library holds one fragment: the whole message so far, handed over just
// before it is sent or stored; a few large array items stay in the host's
// values instead, a fragment each. The data lives until the library frees
// the buffer. Other encodings pack straight into the library.
//
// Every operation that makes, frees or hands over buffers tells this unit;
// nothing else touches the staged data.
#pragma once
#include <cstddef>

typedef int (*PackCall)(const void* data, int nitem, int stride);

// Packs nitem items of `size` bytes, `stride` items apart, into the active
// send buffer; the library's status, or -100 when no private copy could be made.
int packItem(PackCall pack, const void* data, int nitem, int stride, size_t size);
// The same for the element data of host array `owner` (`data`, stride 1).
// Into an in-place buffer a large item is not copied where `hold` can keep
// that data unchanged and in place (a real array's own data): the buffer
// holds it until the library frees it.
typedef void* (*HoldData)(const void* owner, const void* data);
int packArrayData(PackCall pack, HoldData hold, const void* owner, const void* data, int nitem, size_t size);
// A zero-terminated string, as pvm_pkstr packs it (an int length, terminator
// included, then the bytes).
int packStringItem(const char* text);

// The items of one array all go into the send buffer active when its packing
// began: pinPackingTarget looks that buffer up once for them, until
// unpinPackingTarget.
void pinPackingTarget(void);
void unpinPackingTarget(void);
// Whether the library made this buffer with in-place encoding (asked once per buffer).
bool isInPlaceBuffer(int bufid);
// Before the library sends or stores the buffer: everything packed is handed
// over, as one fragment. 0, or a negative status.
int handOverStaged(int bufid);
// The library stores no data of an in-place message in the mailbox: for one,
// a new buffer of raw encoding (the native layout the staging keeps) holding
// everything packed, which the caller frees. 0 for other buffers, or a
// negative status.
int rawCopyOfInPlace(int bufid);
// pvm_initsend, told to this unit: the library frees the active send buffer
// and makes a new one, except when it refuses the encoding (it keeps the old
// one then, and so does this unit). The library's result.
int newSendBuffer(int encoding);
// The library has made a buffer under this id (600, 601, a receive): whatever
// was known of an earlier buffer of that id is stale.
void bufferMade(int bufid);
// The library has freed this buffer, or every buffer.
void bufferGone(int bufid);
void allBuffersGone(void);
