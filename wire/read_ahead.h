// Reads of the receive buffer's items for the unpackers. A message read
// from its start (nothing of it read yet) can be taken from the library many items at a time and
// decoded here, in this host's native layout (raw, or in place as sent: the
// items' bytes one after the other) or in XDR (the default: big-endian
// 4-byte words, 8 for a double; a short in a word of its own; bytes padded
// to whole words). Only as far as the unpacker is sure belongs to the array
// it is reading, never past it: whatever the message holds after that array
// stays for the calls that read it next.
#pragma once
#include "wire/item_types.h"
#include <cstddef>
#include <cstdint>

// What is known of the receive buffer between calls, kept by the caller
// (the gateway's session): the message received last is unread until
// anything reads it or another buffer is made the receive buffer by hand
// (that one may have been read, or packed here); either is told by
// receiveBufferRead.
struct ReceiveState {
    int unreadBufid;  // the receive buffer of which nothing was read, or 0
};
void messageReceived(ReceiveState* state, int bufid);
void receiveBufferRead(ReceiveState* state);

// Large enough for a thousand small cell elements a call; an item of half
// of it or more goes straight from the library to where it belongs.
enum { AHEAD_BYTES = 65536 };

// The read-ahead of one message, owned by the read that starts it (the
// unpacker keeps it on its stack for one top-level array).
struct ReadAhead {
    bool xdr;                // else the native layout
    int64_t left;            // bytes of the message the library still holds
    int64_t at, end;         // what of `data` is not yet served
    const int64_t* certain;  // bytes sure to be read after the current item
    unsigned moves;          // counts every time `data` is refilled or bypassed
    char data[AHEAD_BYTES];
};

// Starts `room` on the receive buffer when it is unread (it is read from
// then on), and returns it; null when it was read or its message is in
// another encoding (each item is then read by the library's own call).
// `certain` is where the unpacker keeps how many bytes are sure to be read
// after the item being read.
ReadAhead* startReadAhead(ReceiveState* state, ReadAhead* room, const int64_t* certain);

// `count` items of `type`, as the library's call for that type reads them:
// 0, or the library's status. Where the message ends within them, the
// library's own call reads what is left and fails as it would have.
int readItems(ReadAhead* ahead, void* data, int count, ItemType type);
// One int, as readItems reads it.
int readInt(ReadAhead* ahead, int* value);

// Marks of how far reading has got, for the bytes of an element's header to
// be recognised in the next element: readSince gives the bytes read since
// the mark while they are still in the block (else null); readAgain takes
// the next n bytes when they are already in the block and are these (true),
// else reads nothing. Neither asks the library for more.
struct ReadMark {
    unsigned moves;
    int64_t at;
};
void readMark(const ReadAhead* ahead, ReadMark* mark);
const unsigned char* readSince(const ReadAhead* ahead, const ReadMark* mark, size_t* n);
bool readAgain(ReadAhead* ahead, const unsigned char* bytes, size_t n);
