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
// the buffer.
//
// Into a buffer of the default (XDR) or raw encoding the items of one array
// are laid out here as the library lays them out, and go to it as one item
// whenever a block of them is full and when the array is done: the
// message holds the same bytes, from a few calls instead of several an
// element (and XDR's byte swapping is done here, far faster than by the
// library's item-by-item conversion). The library's decoding takes items
// that begin in one fragment and end in the next, as a daemon's packets
// leave them. Packs outside an array go straight to the library.
//
// Every operation that makes, frees or hands over buffers tells this unit;
// nothing else touches the staged data.
#pragma once
#include "wire/item_types.h"
#include <cstddef>

// Packs nitem items of `type`, `stride` items apart, into the active send
// buffer; the library's status, or -100 when no private copy could be made.
int packItem(ItemType type, const void* data, int nitem, int stride);
// The same for the element data of host array `owner` (`data`, stride 1).
// Into an in-place buffer a large item is not copied where `hold` can keep
// that data unchanged and in place (a real array's own data): the buffer
// holds it until the library frees it.
typedef void* (*HoldData)(const void* owner, const void* data);
int packArrayData(ItemType type, HoldData hold, const void* owner, const void* data, int nitem);
// A zero-terminated string, as pvm_pkstr packs it (an int length, terminator
// included, then the bytes).
int packStringItem(const char* text);

// Marks of how far packing has got, for the bytes of an element's header to
// be packed again, as they are, for the next element with the same header.
// Only where this unit lays the items out itself (an XDR or raw buffer while
// an array is packed, or an in-place one).
struct PackMark {
    unsigned handOvers;
    size_t at;
    int pieces;
    bool laidOut;
};
void packMark(PackMark* mark);
// The bytes packed since `mark` (*n of them), as laid out for the library,
// while they are all still in one private block; null otherwise.
const unsigned char* packedSince(const PackMark* mark, size_t* n);
// Bytes that packedSince gave, packed again: 0, or a negative status.
int packLaidOut(const unsigned char* bytes, size_t n);

// The items of one array all go into the send buffer active when its packing
// began: pinPackingTarget looks that buffer up once for them, until
// unpinPackingTarget, which hands over what was gathered for the library
// (0, or the library's status).
void pinPackingTarget(void);
int unpinPackingTarget(void);
// How the library lays out the items of a buffer (asked once per buffer).
enum BufferLayout { LAYOUT_OTHER, LAYOUT_XDR, LAYOUT_NATIVE, LAYOUT_IN_PLACE };
BufferLayout bufferLayout(int bufid);
// Whether the library made this buffer with in-place encoding.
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
