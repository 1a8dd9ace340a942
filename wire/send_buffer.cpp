// Staging and keeping the data of in-place send buffers, per buffer id, and
// gathering the items of one array for the other encodings.
#include "wire/send_buffer.h"
#include "host/host.h"
#include <pvm3.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// A large item left where it is, in a value the interpreter holds for us:
// its bytes go at offset `at` of the block it was packed into.
struct SharedPiece {
    size_t at;
    const char* data;
    size_t bytes;
    void* hold;
};

enum { KEPT_BUFFERS = 64, SHARED_PIECES = 8, SHARED_LEAST_BYTES = 65536, GATEWAY_FAILED = -100 };

struct KeptBuffer {
    int bufid;        // 0: free entry
    bool handedOver;  // the library points into `handed` (and the pieces)
    char* handed;
    size_t handedBytes;
    char* stage;      // items packed since the last hand-over
    size_t used, capacity;
    // Only before the first hand-over (a few fragments, one per piece and
    // one per run between them); they belong to `handed` after it.
    SharedPiece pieces[SHARED_PIECES];
    int pieceCount;
    size_t pieceBytes;
};
static KeptBuffer keptBuffers[KEPT_BUFFERS];

// pvm_getminfo reports a buffer's encoding in the library's own numbering
// (PVM 3.4): XDR and in-place have numbers of their own, raw the number of
// this host's data format. It walks every fragment of the message, so the
// answer is kept for the last buffer asked about until that id is made or
// freed again.
enum { LIBRARY_ENCODING_XDR = 0x10000000, LIBRARY_ENCODING_INPLACE = 0x20000000 };
static int askedBufid;
static BufferLayout askedLayout;

// The buffer newSendBuffer made last, under a fragment size of whole words,
// while nothing but whole arrays has been packed into it (see gathered).
static int wholeWordsBufid;

// The entry found last: packs come many at a time into one buffer.
static KeptBuffer* lastFound;
// Entries in use: every receive asks about two buffers, mostly with none.
static int entriesInUse;

static KeptBuffer* findEntry(int bufid)
{
    if (bufid <= 0 || entriesInUse == 0)
        return nullptr;
    if (lastFound && lastFound->bufid == bufid)
        return lastFound;
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid == bufid)
            return lastFound = &e;
    return nullptr;
}

// The library's number for this host's native layout, asked once.
static int nativeEncoding(void)
{
    static int native = -1;
    if (native == -1) {
        struct pvmminfo info;
        memset(&info, 0, sizeof info);
        int buf = pvm_mkbuf(PvmDataRaw);
        if (buf <= 0)
            return 0;  // asked again next time
        bufferMade(buf);
        native = pvm_getminfo(buf, &info) >= 0 ? info.enc : 0;
        pvm_freebuf(buf);
        bufferGone(buf);
    }
    return native;
}

BufferLayout bufferLayout(int bufid)
{
    if (bufid <= 0)
        return LAYOUT_OTHER;
    if (bufid == askedBufid)  // every pack asks: the answer kept comes first
        return askedLayout;
    struct pvmminfo info;
    memset(&info, 0, sizeof info);
    BufferLayout layout = LAYOUT_OTHER;
    if (pvm_getminfo(bufid, &info) >= 0) {
        if (info.enc == LIBRARY_ENCODING_INPLACE)
            layout = LAYOUT_IN_PLACE;
        else if (info.enc == LIBRARY_ENCODING_XDR)
            layout = LAYOUT_XDR;
        else if (info.enc != 0 && info.enc == nativeEncoding())
            layout = LAYOUT_NATIVE;
    }
    askedBufid = bufid;
    askedLayout = layout;
    return layout;
}

bool isInPlaceBuffer(int bufid)
{
    if (bufid <= 0)
        return false;
    if (bufid != askedBufid && findEntry(bufid))
        return true;
    return bufferLayout(bufid) == LAYOUT_IN_PLACE;
}

static void releasePieces(KeptBuffer* e)
{
    for (int i = 0; i < e->pieceCount; i++)
        hostReleaseData(e->pieces[i].hold);
    e->pieceCount = 0;
    e->pieceBytes = 0;
}

static void freeEntry(KeptBuffer* e)
{
    releasePieces(e);
    free(e->handed);
    free(e->stage);
    memset(e, 0, sizeof *e);
    entriesInUse--;
}

void bufferGone(int bufid)
{
    if (bufid == askedBufid)
        askedBufid = 0;
    if (bufid == wholeWordsBufid)
        wholeWordsBufid = 0;
    KeptBuffer* e = findEntry(bufid);
    if (e)
        freeEntry(e);
}

void bufferMade(int bufid)
{
    bufferGone(bufid);
}

void allBuffersGone(void)
{
    askedBufid = 0;
    wholeWordsBufid = 0;
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid)
            freeEntry(&e);
}

static KeptBuffer* newEntry(int bufid)
{
    for (KeptBuffer& e : keptBuffers)
        if (!e.bufid) {
            e.bufid = bufid;
            entriesInUse++;
            return &e;
        }
    return nullptr;
}

static bool reserve(KeptBuffer* e, size_t more)
{
    if (e->stage && e->used + more <= e->capacity)
        return true;
    size_t capacity = e->capacity ? e->capacity : 4096;
    while (capacity < e->used + more)
        capacity *= 2;
    char* grown = (char*)realloc(e->stage, capacity);
    if (!grown)
        return false;
    e->stage = grown;
    e->capacity = capacity;
    return true;
}

// A later hand-over packs the whole message as one byte item, counted in an int.
static bool fitsOneItem(const KeptBuffer* e, size_t more)
{
    return e->handedBytes + e->pieceBytes + e->used + more <= (size_t)INT_MAX;
}

static int stage(KeptBuffer* e, const void* data, int nitem, int stride, size_t size)
{
    if (nitem < 0)
        return PvmBadParam;
    size_t bytes = (size_t)nitem * size;
    if (!fitsOneItem(e, bytes))
        return PvmBadParam;
    if (!reserve(e, bytes)) {
        mexPrintf("vexa: could not keep the packed data\n");
        return GATEWAY_FAILED;
    }
    const char* src = (const char*)data;
    char* dst = e->stage + e->used;
    if (stride == 1) {
        memcpy(dst, src, bytes);
    } else {
        for (int i = 0; i < nitem; i++)
            memcpy(dst + (size_t)i * size, src + (int64_t)i * stride * (int64_t)size, size);
    }
    e->used += bytes;
    return 0;
}

// The library's XDR layouts of each item type: a short sign-extended in its
// word, an unsigned one too, as the library's own call does; a run of bytes
// padded with zeros to whole words.

template <typename T>
static T itemAt(const void* data, int i, int stride)
{
    T v;
    memcpy(&v, (const char*)data + (int64_t)i * stride * (int64_t)sizeof(T), sizeof v);
    return v;
}

static void xdrBytes(unsigned char* out, const void* data, int n, int stride)
{
    for (int i = 0; i < n; i++)
        out[i] = itemAt<unsigned char>(data, i, stride);
    memset(out + n, 0, (size_t)((4 - n % 4) % 4));
}
static void xdrShorts(unsigned char* out, const void* data, int n, int stride)
{
    for (int i = 0; i < n; i++)
        putXdrWord(out + 4 * i, (uint32_t)(int32_t)itemAt<int16_t>(data, i, stride));
}
static void xdrWords(unsigned char* out, const void* data, int n, int stride)
{
    for (int i = 0; i < n; i++)
        putXdrWord(out + 4 * i, itemAt<uint32_t>(data, i, stride));
}
static void xdrDoubleWords(unsigned char* out, const void* data, int n, int stride)
{
    for (int i = 0; i < n; i++) {
        uint64_t v = itemAt<uint64_t>(data, i, stride);
        putXdrWord(out + 8 * i, (uint32_t)(v >> 32));
        putXdrWord(out + 8 * i + 4, (uint32_t)v);
    }
}

static int libraryBytes(const void* p, int n, int s) { return pvm_pkbyte((char*)p, n, s); }
static int libraryShorts(const void* p, int n, int s) { return pvm_pkshort((short*)p, n, s); }
static int libraryUshorts(const void* p, int n, int s) { return pvm_pkushort((unsigned short*)p, n, s); }
static int libraryInts(const void* p, int n, int s) { return pvm_pkint((int*)p, n, s); }
static int libraryUints(const void* p, int n, int s) { return pvm_pkuint((unsigned int*)p, n, s); }
static int libraryFloats(const void* p, int n, int s) { return pvm_pkfloat((float*)p, n, s); }
static int libraryDoubles(const void* p, int n, int s) { return pvm_pkdouble((double*)p, n, s); }

// One row per item type: the library's call, and the XDR encoding.
struct PackRow {
    int (*library)(const void* data, int nitem, int stride);
    void (*toXdr)(unsigned char* out, const void* data, int nitem, int stride);
};

static const PackRow packRows[] = {
    /* ITEM_BYTE */ { libraryBytes, xdrBytes },
    /* ITEM_SHORT */ { libraryShorts, xdrShorts },
    /* ITEM_USHORT */ { libraryUshorts, xdrShorts },
    /* ITEM_INT */ { libraryInts, xdrWords },
    /* ITEM_UINT */ { libraryUints, xdrWords },
    /* ITEM_FLOAT */ { libraryFloats, xdrWords },
    /* ITEM_DOUBLE */ { libraryDoubles, xdrDoubleWords },
};

// The items of the array being packed into an XDR or raw buffer, laid out
// for the library; an item of more than the block goes in blocks of its own.
//
// The library pads a run of bytes in XDR to a whole word of the fragment it
// ends in, so a run is the same bytes as the items it holds only where every
// fragment of the message holds whole words: in a buffer made by
// newSendBuffer under a fragment size of whole words, and filled only here
// since. Into any other XDR buffer the block goes as ints, which the
// library never splits nor pads: the XDR words, turned back into this host's
// order for it to turn round again.
enum { GATHER_BYTES = 65536 };
static struct {
    bool on, xdr, asBytes;
    size_t used;
    alignas(8) unsigned char data[GATHER_BYTES];
} gathered;

// Counts every hand-over of private bytes to the library: what a mark saw
// packed since is in one private block only while it has not moved.
static unsigned handOvers;

static bool wholeWordFragments(void)
{
    return pvm_getopt(PvmFragSize) % 4 == 0;
}

static int handOverBlock(unsigned char* block, size_t bytes)
{
    if (bytes == 0)
        return 0;
    handOvers++;
    int rc;
    if (!gathered.xdr || gathered.asBytes) {
        rc = pvm_pkbyte((char*)block, (int)bytes, 1);
    } else {
        for (size_t at = 0; at < bytes; at += 4) {
            uint32_t w = xdrWord(block + at);
            memcpy(block + at, &w, 4);
        }
        rc = pvm_pkint((int*)(void*)block, (int)(bytes / 4), 1);
    }
    return rc < 0 ? rc : 0;
}

static int handOverGathered(void)
{
    size_t bytes = gathered.used;
    gathered.used = 0;
    return handOverBlock(gathered.data, bytes);
}

static void layOut(ItemType type, unsigned char* out, const void* data, int nitem, int stride)
{
    size_t size = (size_t)itemSizes[type].native;
    if (gathered.xdr) {
        packRows[type].toXdr(out, data, nitem, stride);
    } else if (stride == 1) {
        memcpy(out, data, (size_t)nitem * size);
    } else {
        for (int i = 0; i < nitem; i++)
            memcpy(out + (size_t)i * size, (const char*)data + (int64_t)i * stride * (int64_t)size, size);
    }
}

// A message that outgrows the block goes on in fragments of LARGE_FRAGMENT
// at least (the library's own size is 4 KB): every fragment costs a system
// call and an allocation on either side. The caller's size is back at
// unpinning.
enum { LARGE_FRAGMENT = 65536 };
static int callersFragment;  // PvmFragSize before it was raised, else 0

static void raiseFragments(void)
{
    if (callersFragment)
        return;
    int now = pvm_getopt(PvmFragSize);
    if (now > 0 && now < LARGE_FRAGMENT) {
        callersFragment = now;
        pvm_setopt(PvmFragSize, LARGE_FRAGMENT);
    }
}

static int gather(ItemType type, const void* data, int nitem, int stride)
{
    const PackRow& row = packRows[type];
    size_t native = (size_t)itemSizes[type].native;
    size_t size = gathered.xdr ? (size_t)itemSizes[type].xdr : native;
    size_t bytes = nitem > 0 ? (size_t)nitem * size : 0;
    if (gathered.xdr)
        bytes = (bytes + 3) & ~(size_t)3;
    if (nitem > 0 && bytes <= GATHER_BYTES - gathered.used) {
        layOut(type, gathered.data + gathered.used, data, nitem, stride);
        gathered.used += bytes;
        return 0;
    }
    if (nitem > 0)
        raiseFragments();
    int rc = handOverGathered();
    if (rc < 0)
        return rc;
    if (nitem > 0 && bytes <= GATHER_BYTES) {
        layOut(type, gathered.data, data, nitem, stride);
        gathered.used = bytes;
        return 0;
    }
    // Nothing, a count the library refuses, or a large item: the library's
    // own copy, except the conversion of words to XDR, done here a block at
    // a time where the blocks can go as bytes.
    handOvers++;
    if (nitem <= 0 || !gathered.xdr || !gathered.asBytes || type == ITEM_BYTE)
        return row.library(data, nitem, stride);
    int perBlock = (int)(GATHER_BYTES / size);
    for (int from = 0; from < nitem; from += perBlock) {
        int n = nitem - from < perBlock ? nitem - from : perBlock;
        row.toXdr(gathered.data, (const char*)data + (int64_t)from * stride * (int64_t)native, n, stride);
        if ((rc = handOverBlock(gathered.data, (size_t)n * size)) < 0)
            return rc;
    }
    return 0;
}

// The answer of activeStaging while a target is pinned.
static struct {
    bool on;
    int staged;
    KeptBuffer* entry;
} pinned;

static int lookUpStaging(KeptBuffer** e);

// The staging entry of the active send buffer: 1 with *e set when it is an
// in-place buffer, 0 when it is not, GATEWAY_FAILED when the table is full.
static int activeStaging(KeptBuffer** e)
{
    if (pinned.on) {
        *e = pinned.entry;
        return pinned.staged;
    }
    return lookUpStaging(e);
}

void pinPackingTarget(void)
{
    KeptBuffer* e = nullptr;
    pinned.on = false;
    pinned.staged = lookUpStaging(&e);
    pinned.entry = e;
    pinned.on = pinned.staged >= 0;
    int sbuf = pvm_getsbuf();
    BufferLayout layout = pinned.staged == 0 ? bufferLayout(sbuf) : LAYOUT_OTHER;
    gathered.on = layout == LAYOUT_XDR || layout == LAYOUT_NATIVE;
    gathered.xdr = layout == LAYOUT_XDR;
    gathered.asBytes = sbuf == wholeWordsBufid && wholeWordFragments();
    if (sbuf == wholeWordsBufid && !gathered.asBytes)
        wholeWordsBufid = 0;  // fragments of other sizes may follow now
    gathered.used = 0;
}

int unpinPackingTarget(void)
{
    pinned.on = false;
    if (!gathered.on)
        return 0;
    gathered.on = false;
    int rc = handOverGathered();
    if (callersFragment) {
        pvm_setopt(PvmFragSize, callersFragment);
        callersFragment = 0;
    }
    return rc;
}

static int lookUpStaging(KeptBuffer** e)
{
    int sbuf = pvm_getsbuf();
    if (!isInPlaceBuffer(sbuf))
        return 0;
    *e = findEntry(sbuf);
    if (!*e)
        *e = newEntry(sbuf);
    if (!*e) {
        mexPrintf("vexa: too many in-place send buffers in use\n");
        return GATEWAY_FAILED;
    }
    return 1;
}

int packItem(ItemType type, const void* data, int nitem, int stride)
{
    if (gathered.on)
        return gather(type, data, nitem, stride);
    wholeWordsBufid = 0;
    KeptBuffer* e;
    int staged = activeStaging(&e);
    if (staged <= 0)
        return staged == 0 ? packRows[type].library(data, nitem, stride) : staged;
    return stage(e, data, nitem, stride, (size_t)itemSizes[type].native);
}

int packArrayData(ItemType type, HoldData hold, const void* owner, const void* data, int nitem)
{
    if (gathered.on)
        return gather(type, data, nitem, 1);
    wholeWordsBufid = 0;
    KeptBuffer* e;
    int staged = activeStaging(&e);
    if (staged <= 0)
        return staged == 0 ? packRows[type].library(data, nitem, 1) : staged;
    size_t size = (size_t)itemSizes[type].native;
    size_t bytes = nitem > 0 ? (size_t)nitem * size : 0;
    if (bytes >= SHARED_LEAST_BYTES && !e->handedOver && e->pieceCount < SHARED_PIECES && fitsOneItem(e, bytes)) {
        void* held = hold(owner, data);
        if (held) {
            e->pieces[e->pieceCount++] = { e->used, (const char*)data, bytes, held };
            e->pieceBytes += bytes;
            return 0;
        }
    }
    return stage(e, data, nitem, 1, size);
}

void packMark(PackMark* mark)
{
    KeptBuffer* e = nullptr;
    int staged = gathered.on ? 0 : activeStaging(&e);
    *mark = PackMark{ handOvers, gathered.on ? gathered.used : staged > 0 ? e->used : 0,
                      staged > 0 ? e->pieceCount : 0, gathered.on || staged > 0 };
}

const unsigned char* packedSince(const PackMark* mark, size_t* n)
{
    KeptBuffer* e = nullptr;
    int staged = gathered.on ? 0 : activeStaging(&e);
    *n = 0;
    if (!mark->laidOut || mark->handOvers != handOvers)
        return nullptr;
    if (gathered.on && gathered.used >= mark->at) {
        *n = gathered.used - mark->at;
        return gathered.data + mark->at;
    }
    if (staged > 0 && e->pieceCount == mark->pieces && e->used >= mark->at) {
        *n = e->used - mark->at;
        return (const unsigned char*)e->stage + mark->at;
    }
    return nullptr;
}

int packLaidOut(const unsigned char* bytes, size_t n)
{
    if (gathered.on) {
        if (n > GATHER_BYTES - gathered.used) {
            raiseFragments();
            int rc = handOverGathered();
            if (rc < 0)
                return rc;
            if (n > GATHER_BYTES)
                return GATEWAY_FAILED;
        }
        memcpy(gathered.data + gathered.used, bytes, n);
        gathered.used += n;
        return 0;
    }
    wholeWordsBufid = 0;  // as packItem does there
    KeptBuffer* e;
    int staged = activeStaging(&e);
    return staged > 0 ? stage(e, bytes, (int)n, 1, 1) : staged == 0 ? GATEWAY_FAILED : staged;
}

// A string as pvm_pkstr packs it: an int length, terminator included, then the bytes.
int packStringItem(const char* text)
{
    if (!gathered.on) {
        wholeWordsBufid = 0;
        KeptBuffer* e;
        int staged = activeStaging(&e);
        if (staged <= 0)
            return staged == 0 ? pvm_pkstr((char*)text) : staged;
    }
    size_t length = strlen(text) + 1;
    if (length > (size_t)INT_MAX)
        return PvmBadParam;
    int n = (int)length;
    int rc = packItem(ITEM_INT, &n, 1, 1);
    return rc < 0 ? rc : packItem(ITEM_BYTE, text, n, 1);
}

// Packs a block into the active send buffer, its pieces in their places:
// one byte item per run and per piece.
static int packSpans(const char* block, size_t bytes, const SharedPiece* pieces, int count)
{
    size_t from = 0;
    int rc = 0;
    for (int i = 0; i < count && rc >= 0; i++) {
        if (pieces[i].at > from)
            rc = pvm_pkbyte((char*)block + from, (int)(pieces[i].at - from), 1);
        if (rc >= 0)
            rc = pvm_pkbyte((char*)pieces[i].data, (int)pieces[i].bytes, 1);
        from = pieces[i].at;
    }
    if (rc >= 0 && bytes > from)
        rc = pvm_pkbyte((char*)block + from, (int)(bytes - from), 1);
    return rc < 0 ? rc : 0;
}

// Everything packed into the entry's buffer so far, in order, into buffer
// `into`; then `active` is the active send buffer again.
static int packEverything(const KeptBuffer* e, int into, int active)
{
    pvm_setsbuf(into);
    int rc;
    if (e->handedOver) {
        rc = packSpans(e->handed, e->handedBytes, e->pieces, e->pieceCount);
        if (rc >= 0)
            rc = packSpans(e->stage, e->used, nullptr, 0);
    } else {
        rc = packSpans(e->stage, e->used, e->pieces, e->pieceCount);
    }
    if (active != into)
        pvm_setsbuf(active > 0 ? active : 0);
    return rc;
}

// The whole message as one block: handed part, pieces in their places, stage.
static char* flatten(const KeptBuffer* e, size_t* total)
{
    *total = e->handedBytes + e->pieceBytes + e->used;
    char* whole = (char*)malloc(*total ? *total : 1);
    if (!whole)
        return nullptr;
    char* out = whole;
    size_t from = 0;
    for (int i = 0; i <= e->pieceCount; i++) {
        size_t to = i < e->pieceCount ? e->pieces[i].at : e->handedBytes;
        if (to > from)
            memcpy(out, e->handed + from, to - from);
        out += to - from;
        from = to;
        if (i < e->pieceCount) {
            memcpy(out, e->pieces[i].data, e->pieces[i].bytes);
            out += e->pieces[i].bytes;
        }
    }
    if (e->used)
        memcpy(out, e->stage, e->used);
    return whole;
}

// The first hand-over gives the library the staged block itself (and the
// pieces). A later one (more was packed after a send) cannot add fragments
// per round, so the buffer is made anew under the same id (the library gives
// the id just freed to the next buffer it makes) and receives everything as
// one fragment.
int handOverStaged(int bufid)
{
    KeptBuffer* e = findEntry(bufid);
    if (!e || (e->used == 0 && (e->handedOver || e->pieceCount == 0)))
        return 0;
    handOvers++;
    int active = pvm_getsbuf();  // the buffer may be made anew under its id: asked first
    if (!e->handedOver) {
        int rc = packEverything(e, bufid, active);
        if (rc < 0)
            return rc;
        e->handedOver = true;
        e->handed = e->stage;
        e->handedBytes = e->used;
        e->stage = nullptr;
        e->used = e->capacity = 0;
        return 0;
    }
    size_t total;
    char* whole = flatten(e, &total);
    if (!whole) {
        mexPrintf("vexa: could not keep the packed data\n");
        return GATEWAY_FAILED;
    }
    int rc = pvm_freebuf(bufid);
    if (rc < 0) {
        free(whole);
        return rc;
    }
    int again = pvm_mkbuf(PvmDataInPlace);
    if (again != bufid) {
        if (again > 0)
            pvm_freebuf(again);
        free(whole);
        freeEntry(e);
        askedBufid = 0;
        mexPrintf("vexa: the library could not rebuild in-place buffer %d; it is gone\n", bufid);
        return GATEWAY_FAILED;
    }
    releasePieces(e);
    free(e->handed);
    free(e->stage);
    e->handed = whole;
    e->handedBytes = total;
    e->stage = nullptr;
    e->used = e->capacity = 0;
    return packEverything(e, bufid, active);
}

int rawCopyOfInPlace(int bufid)
{
    KeptBuffer* e = findEntry(bufid);
    if (!isInPlaceBuffer(bufid))
        return 0;
    int copy = pvm_mkbuf(PvmDataRaw);
    if (copy <= 0)
        return copy < 0 ? copy : GATEWAY_FAILED;
    bufferMade(copy);
    int rc = e ? packEverything(e, copy, pvm_getsbuf()) : 0;
    if (rc < 0) {
        pvm_freebuf(copy);
        bufferGone(copy);
        return rc;
    }
    return copy;
}

int newSendBuffer(int encoding)
{
    int previous = pvm_getsbuf();
    int rc = pvm_initsend(encoding);
    if (rc > 0) {
        if (previous > 0)
            bufferGone(previous);
        bufferMade(rc);
        wholeWordsBufid = wholeWordFragments() ? rc : 0;
    }
    return rc;
}
