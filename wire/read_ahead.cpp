// The read-ahead of the receive buffer: a block of the caller's, filled many
// items at a time.
#include "wire/read_ahead.h"
#include "wire/message_size.h"
#include "wire/send_buffer.h"
#include <pvm3.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

void messageReceived(ReceiveState* state, int bufid) { state->unreadBufid = bufid > 0 ? bufid : 0; }
void receiveBufferRead(ReceiveState* state) { state->unreadBufid = 0; }

static int libraryBytes(void* p, int n) { return pvm_upkbyte((char*)p, n, 1); }
static int libraryShorts(void* p, int n) { return pvm_upkshort((short*)p, n, 1); }
static int libraryUshorts(void* p, int n) { return pvm_upkushort((unsigned short*)p, n, 1); }
static int libraryInts(void* p, int n) { return pvm_upkint((int*)p, n, 1); }
static int libraryUints(void* p, int n) { return pvm_upkuint((unsigned int*)p, n, 1); }
static int libraryFloats(void* p, int n) { return pvm_upkfloat((float*)p, n, 1); }
static int libraryDoubles(void* p, int n) { return pvm_upkdouble((double*)p, n, 1); }

static void fromBytes(void* out, const unsigned char* in, int n) { memcpy(out, in, (size_t)n); }
static void fromShortWords(void* out, const unsigned char* in, int n)
{
    for (int i = 0; i < n; i++)
        ((uint16_t*)out)[i] = (uint16_t)xdrWord(in + 4 * i);  // the word's low half, as the library keeps it
}
static void fromWords(void* out, const unsigned char* in, int n)
{
    for (int i = 0; i < n; i++)
        ((uint32_t*)out)[i] = xdrWord(in + 4 * i);
}
static void fromDoubleWords(void* out, const unsigned char* in, int n)
{
    for (int i = 0; i < n; i++)
        ((uint64_t*)out)[i] = (uint64_t)xdrWord(in + 8 * i) << 32 | xdrWord(in + 8 * i + 4);
}

// One row per item type: the library's call, and the XDR decoding.
struct ItemRow {
    int (*direct)(void* data, int count);
    void (*fromXdr)(void* out, const unsigned char* in, int count);
};

static const ItemRow itemRows[] = {
    /* ITEM_BYTE */ { libraryBytes, fromBytes },
    /* ITEM_SHORT */ { libraryShorts, fromShortWords },
    /* ITEM_USHORT */ { libraryUshorts, fromShortWords },
    /* ITEM_INT */ { libraryInts, fromWords },
    /* ITEM_UINT */ { libraryUints, fromWords },
    /* ITEM_FLOAT */ { libraryFloats, fromWords },
    /* ITEM_DOUBLE */ { libraryDoubles, fromDoubleWords },
};

ReadAhead* startReadAhead(ReceiveState* state, ReadAhead* room, const int64_t* certain)
{
    int buf = pvm_getrbuf();
    bool unread = buf > 0 && buf == state->unreadBufid;
    state->unreadBufid = 0;  // a second read-ahead of this message would miss what the first took
    if (!unread)
        return nullptr;
    BufferLayout layout = bufferLayout(buf);
    if (layout != LAYOUT_XDR && layout != LAYOUT_NATIVE)
        return nullptr;
    bool xdr = layout == LAYOUT_XDR;
    ReadAhead* a = room;
    a->xdr = xdr;
    a->left = receivedMessageBytes();
    a->at = a->end = 0;
    a->certain = certain;
    a->moves = 0;
    return a;
}

void readMark(const ReadAhead* a, ReadMark* mark)
{
    *mark = ReadMark{ a ? a->moves : 0, a ? a->at : -1 };
}

const unsigned char* readSince(const ReadAhead* a, const ReadMark* mark, size_t* n)
{
    *n = 0;
    if (!a || mark->at < 0 || mark->moves != a->moves || a->at < mark->at)
        return nullptr;
    *n = (size_t)(a->at - mark->at);
    return (const unsigned char*)a->data + mark->at;
}

bool readAgain(ReadAhead* a, const unsigned char* bytes, size_t n)
{
    if (!a || a->end - a->at < (int64_t)n || memcmp(a->data + a->at, bytes, n) != 0)
        return false;
    a->at += (int64_t)n;
    return true;
}

// Bytes straight from the library, in calls it takes (whole words in XDR,
// where nothing is skipped after them).
static int readBytes(char* to, int64_t bytes)
{
    while (bytes > 0) {
        int piece = (int)std::min<int64_t>(bytes, 1 << 30);
        int rc = pvm_upkbyte(to, piece, 1);
        if (rc < 0)
            return rc;
        to += piece;
        bytes -= piece;
    }
    return 0;
}

// `count` items from their bytes as the message holds them, into `data`:
// copied, or decoded from XDR.
static void deliver(const ReadAhead* a, ItemType type, void* data, const char* from, int count)
{
    if (a->xdr)
        itemRows[type].fromXdr(data, (const unsigned char*)from, count);
    else
        memcpy(data, from, (size_t)(count * itemSizes[type].native));
}

int readInt(ReadAhead* a, int* value)
{
    // Most ints of a header are already here: served without the general path.
    if (a && a->end - a->at >= 4) {
        const unsigned char* at = (const unsigned char*)a->data + a->at;
        uint32_t v;
        if (a->xdr)
            v = xdrWord(at);
        else
            memcpy(&v, at, 4);
        memcpy(value, &v, 4);
        a->at += 4;
        return 0;
    }
    return readItems(a, value, 1, ITEM_INT);
}

int readItems(ReadAhead* a, void* data, int count, ItemType type)
{
    const ItemRow& row = itemRows[type];
    const ItemSize& sizes = itemSizes[type];
    if (!a || count <= 0) {
        if (a)
            a->moves++;
        return row.direct(data, count);
    }
    int64_t size = a->xdr ? sizes.xdr : sizes.native;
    int64_t bytes = (int64_t)count * size;
    if (a->xdr)
        bytes = (bytes + 3) & ~(int64_t)3;
    int64_t have = a->end - a->at;
    if (have >= bytes) {
        deliver(a, type, data, a->data + a->at, count);
        a->at += bytes;
        return 0;
    }
    int64_t need = bytes - have;
    a->moves++;
    if (need > a->left) {
        // The message ends within these items: the library reads the rest of
        // it for the items not already here, and fails as it would have.
        char* done = (char*)data;
        if (!a->xdr && have > 0)
            memcpy(data, a->data + a->at, (size_t)have);
        int64_t whole = a->xdr ? 0 : have / size;  // items already here, whole
        a->at = a->end = 0;
        a->left = 0;
        return row.direct(done + whole * sizes.native, (int)(count - whole));
    }
    if (need >= AHEAD_BYTES / 2 || bytes > AHEAD_BYTES) {
        a->left -= need;
        if (!a->xdr || (sizes.xdr == sizes.native && type != ITEM_BYTE)) {
            // Straight into place, the bytes already here first; XDR's words
            // are turned round there (far faster than the library's own
            // conversion, item by item).
            memcpy(data, a->data + a->at, (size_t)have);
            a->at = a->end = 0;
            int rc = readBytes((char*)data + have, need);
            if (rc == 0 && a->xdr)
                row.fromXdr(data, (const unsigned char*)data, count);
            return rc;
        }
        if (have == 0) {
            a->at = a->end = 0;
            return row.direct(data, count);
        }
        // The items begin here and go on in the library: gathered, then delivered.
        char* whole = (char*)malloc((size_t)bytes);
        if (!whole)
            return PvmNoMem;
        memcpy(whole, a->data + a->at, (size_t)have);
        a->at = a->end = 0;
        int rc = readBytes(whole + have, need);
        if (rc == 0)
            deliver(a, type, data, whole, count);
        free(whole);
        return rc;
    }
    // The rest of these items and what is sure to follow, into the block.
    memmove(a->data, a->data + a->at, (size_t)have);
    int64_t room = AHEAD_BYTES - bytes;
    int64_t more = std::min(std::max<int64_t>(*a->certain, 0), std::min(a->left - need, room));
    if (a->xdr)
        more &= ~(int64_t)3;
    int rc = readBytes(a->data + have, need + more);
    if (rc < 0)
        return rc;
    a->left -= need + more;
    deliver(a, type, data, a->data, count);
    a->at = bytes;
    a->end = have + need + more;
    return 0;
}
