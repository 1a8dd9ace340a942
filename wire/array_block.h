// The array block: how one host array travels as a run of typed PVM items.
#pragma once
#include "mex.h"
#include "wire/read_ahead.h"
#include <cstddef>
#include <cstdint>

enum {
    LONG_TYPE_SENT = 1,       // sizes and indices as 8-byte words
    CLASS_NONE = -1,          // no array: an empty cell element or field
    FILE_BLOCK_SIZE = 16384,  // bytes per item of an object image
    FIELD_NAME_BUFFER = 65,   // 64 characters and the terminator
    MAX_NESTING = 256,        // cells and structures inside one another
    GATEWAY_FAILED = -100
};

// How one class's elements go on the wire (items pr[] and pi[]), and the
// lines its pack and unpack steps print. Null lines print nothing.
struct WireElement {
    size_t hostSize;   // bytes per element in host storage
    size_t wireSize;   // least bytes per element in a message
    ItemType item;     // the library's pack and unpack calls for them
    const char* packRealFailed;
    const char* packImagFailed;
    const char* unpackRealFailed;
    const char* unpackImagFailed;
};

// The row for a class id, or null for classes without element data.
const WireElement* wireElement(int classId);
// A logical holds 0 and 1 only, whatever byte a peer wrote for true.
void normaliseLogical(void* data, int64_t count);


int pvmepkfile(const mxArray* array);
// Reads one image block of at most `bytesLeft` bytes (the message's bytes not
// yet read), through `ahead` when the block's reader has one, adding the
// bytes it read to *bytesRead; the image may nest at most `depthLeft` levels
// of cells, structures and captured values.
int pvmeupkfile(struct ReadAhead* ahead, mxArray** result, int64_t bytesLeft, int depthLeft, int64_t* bytesRead);

// One whole array into the active send buffer, one out of the receive buffer
// (the result slot, null or an array before, gets an empty double when it
// fails): 0 or a negative status. `state` tells whether the receive buffer
// is unread, and learns that it is read.
int pvme_pkarray(const mxArray* array, const char* name);
int pvme_upkarray(ReceiveState* state, mxArray** result, char** name);
int pvme_upkarrayName(ReceiveState* state, char** name);
int pvme_upkarray_rest(ReceiveState* state, mxArray** result);
// One whole array of the receive buffer as a node of `maker`, to be placed
// in a container of the same maker: 0, or a negative status (and a null node).
int pvme_upkarrayNode(ReceiveState* state, const struct ArrayMaker* maker, void** node, char** name);

