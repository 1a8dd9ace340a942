// Staging and keeping the data of in-place send buffers, per buffer id.
#include "operations/send_buffer.h"
#include "mex.h"
#include <pvm3.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

struct KeptBuffer {
    int bufid;        // 0: free entry
    char* handed;     // the one fragment the library points into
    size_t handedBytes;
    char* stage;      // items packed since the last hand-over
    size_t used, capacity;
};

enum { KEPT_BUFFERS = 64, GATEWAY_FAILED = -100 };
static KeptBuffer keptBuffers[KEPT_BUFFERS];

// pvm_getminfo reports a buffer's encoding in the library's own numbering,
// in which a buffer made with PvmDataInPlace carries this value (PVM 3.4).
// It walks every fragment of the message, so the answer is kept for the last
// buffer asked about until that id is made or freed again.
enum { LIBRARY_ENCODING_INPLACE = 0x20000000 };
static int askedBufid;
static bool askedInPlace;

// The entry found last: packs come many at a time into one buffer.
static KeptBuffer* lastFound;

static KeptBuffer* findEntry(int bufid)
{
    if (bufid <= 0)
        return nullptr;
    if (lastFound && lastFound->bufid == bufid)
        return lastFound;
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid == bufid)
            return lastFound = &e;
    return nullptr;
}

bool isInPlaceBuffer(int bufid)
{
    if (bufid <= 0)
        return false;
    if (bufid == askedBufid)  // every pack asks: the answer kept comes first
        return askedInPlace;
    if (findEntry(bufid))
        return true;
    struct pvmminfo info;
    memset(&info, 0, sizeof info);
    askedInPlace = pvm_getminfo(bufid, &info) >= 0 && info.enc == LIBRARY_ENCODING_INPLACE;
    askedBufid = bufid;
    return askedInPlace;
}

static void freeEntry(KeptBuffer* e)
{
    free(e->handed);
    free(e->stage);
    memset(e, 0, sizeof *e);
}

void bufferGone(int bufid)
{
    if (bufid == askedBufid)
        askedBufid = 0;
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
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid)
            freeEntry(&e);
}

static KeptBuffer* newEntry(int bufid)
{
    for (KeptBuffer& e : keptBuffers)
        if (!e.bufid) {
            e.bufid = bufid;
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

static int stage(KeptBuffer* e, const void* data, int nitem, int stride, size_t size)
{
    if (nitem < 0)
        return PvmBadParam;
    size_t bytes = (size_t)nitem * size;
    if (e->handedBytes + e->used + bytes > (size_t)INT_MAX)
        return PvmBadParam;  // the hand-over is one byte item, counted in an int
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

// The staging entry of the active send buffer: 1 with *e set when it is an
// in-place buffer, 0 when it is not, GATEWAY_FAILED when the table is full.
static int activeStaging(KeptBuffer** e)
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

int packItem(PackCall pack, const void* data, int nitem, int stride, size_t size)
{
    KeptBuffer* e;
    int staged = activeStaging(&e);
    if (staged <= 0)
        return staged == 0 ? pack(data, nitem, stride) : staged;
    return stage(e, data, nitem, stride, size);
}

int packStringItem(const char* text)
{
    KeptBuffer* e;
    int staged = activeStaging(&e);
    if (staged <= 0)
        return staged == 0 ? pvm_pkstr((char*)text) : staged;
    size_t length = strlen(text) + 1;
    if (length > (size_t)INT_MAX)
        return PvmBadParam;
    int n = (int)length;
    int rc = stage(e, &n, 1, 1, sizeof n);
    return rc < 0 ? rc : stage(e, text, n, 1, 1);
}

// Packs `bytes` of `data` into buffer bufid as one item, leaving the active
// send buffer as it was.
static int packInto(int bufid, int active, char* data, size_t bytes)
{
    pvm_setsbuf(bufid);
    int rc = pvm_pkbyte(data, (int)bytes, 1);
    if (active != bufid)
        pvm_setsbuf(active > 0 ? active : 0);
    return rc;
}

// The first hand-over gives the library the staged block itself. A later one
// (more was packed after a send) cannot add a fragment per round, so the
// buffer is made anew under the same id (the library gives the id just freed
// to the next buffer it makes) and receives everything as one fragment.
int handOverStaged(int bufid)
{
    KeptBuffer* e = findEntry(bufid);
    if (!e || e->used == 0)
        return 0;
    int active = pvm_getsbuf();
    if (!e->handed) {
        int rc = packInto(bufid, active, e->stage, e->used);
        if (rc < 0)
            return rc;
        e->handed = e->stage;
        e->handedBytes = e->used;
        e->stage = nullptr;
        e->used = e->capacity = 0;
        return 0;
    }
    size_t total = e->handedBytes + e->used;
    char* whole = (char*)malloc(total);
    if (!whole) {
        mexPrintf("vexa: could not keep the packed data\n");
        return GATEWAY_FAILED;
    }
    memcpy(whole, e->handed, e->handedBytes);
    memcpy(whole + e->handedBytes, e->stage, e->used);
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
    free(e->handed);
    free(e->stage);
    e->handed = whole;
    e->handedBytes = total;
    e->stage = nullptr;
    e->used = e->capacity = 0;
    return packInto(bufid, active, whole, total);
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
    int active = pvm_getsbuf();
    pvm_setsbuf(copy);
    int rc = 0;
    if (e && e->handedBytes)
        rc = pvm_pkbyte(e->handed, (int)e->handedBytes, 1);
    if (e && e->used && rc >= 0)
        rc = pvm_pkbyte(e->stage, (int)e->used, 1);
    pvm_setsbuf(active > 0 ? active : 0);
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
    }
    return rc;
}
