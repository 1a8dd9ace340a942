// Staging and keeping the data of in-place send buffers, per buffer id.
#include "operations/inplace_keep.h"
#include "mex.h"
#include <pvm3.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

struct KeptBlock {
    KeptBlock* next;
    // the bytes follow
};

struct KeptBuffer {
    int bufid;           // 0: free entry
    KeptBlock* blocks;   // handed to the library, alive until the buffer goes
    KeptBlock* stage;    // items gathered since the last flush
    size_t used, capacity;
};

enum { KEPT_BUFFERS = 64, GATEWAY_FAILED = -100 };
static KeptBuffer keptBuffers[KEPT_BUFFERS];

// pvm_getminfo reports a buffer's encoding in the library's own numbering,
// in which a buffer made with PvmDataInPlace carries this value (PVM 3.4).
enum { LIBRARY_ENCODING_INPLACE = 0x20000000 };

static bool isInPlace(int bufid)
{
    struct pvmminfo info;
    memset(&info, 0, sizeof info);
    return bufid > 0 && pvm_getminfo(bufid, &info) >= 0 && info.enc == LIBRARY_ENCODING_INPLACE;
}

static void freeEntry(KeptBuffer* e)
{
    KeptBlock* b = e->blocks;
    while (b) {
        KeptBlock* next = b->next;
        free(b);
        b = next;
    }
    free(e->stage);
    memset(e, 0, sizeof *e);
}

static KeptBuffer* findEntry(int bufid)
{
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid == bufid && bufid > 0)
            return &e;
    return nullptr;
}

// Entries whose buffer the library freed behind the gateway's back are dropped.
static void sweepGone(void)
{
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid && !isInPlace(e.bufid))
            freeEntry(&e);
}

static KeptBuffer* entryFor(int bufid)
{
    KeptBuffer* e = findEntry(bufid);
    if (e)
        return e;
    for (int pass = 0; pass < 2; pass++) {
        for (KeptBuffer& f : keptBuffers)
            if (!f.bufid) {
                f.bufid = bufid;
                return &f;
            }
        sweepGone();
    }
    return nullptr;
}

static char* stagedBytes(KeptBuffer* e)
{
    return (char*)(e->stage + 1);
}

static bool reserve(KeptBuffer* e, size_t more)
{
    if (e->stage && e->used + more <= e->capacity)
        return true;
    size_t capacity = e->capacity ? e->capacity : 4096;
    while (capacity < e->used + more)
        capacity *= 2;
    KeptBlock* grown = (KeptBlock*)realloc(e->stage, sizeof(KeptBlock) + capacity);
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
    if (!reserve(e, (size_t)nitem * size)) {
        mexPrintf("vexa: could not keep the packed data\n");
        return GATEWAY_FAILED;
    }
    const char* src = (const char*)data;
    char* dst = stagedBytes(e) + e->used;
    if (stride == 1) {
        memcpy(dst, src, (size_t)nitem * size);
    } else {
        for (int i = 0; i < nitem; i++)
            memcpy(dst + (size_t)i * size, src + (int64_t)i * stride * (int64_t)size, size);
    }
    e->used += (size_t)nitem * size;
    return 0;
}

// The staging entry of the active send buffer: 1 with *e set when it is an
// in-place buffer, 0 when it is not, GATEWAY_FAILED when the table is full.
static int activeStaging(KeptBuffer** e)
{
    int sbuf = pvm_getsbuf();
    if (!isInPlace(sbuf))
        return 0;
    *e = entryFor(sbuf);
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

int flushStaged(int bufid)
{
    KeptBuffer* e = findEntry(bufid);
    if (!e || e->used == 0)
        return 0;
    if (e->used > (size_t)INT_MAX)
        return PvmBadParam;
    int previous = pvm_setsbuf(bufid);
    int rc = pvm_pkbyte(stagedBytes(e), (int)e->used, 1);
    if (previous >= 0 && previous != bufid)
        pvm_setsbuf(previous);
    if (rc < 0)
        return rc;
    // The library now points into the stage: it becomes a kept block.
    e->stage->next = e->blocks;
    e->blocks = e->stage;
    e->stage = nullptr;
    e->used = e->capacity = 0;
    return 0;
}

void releaseKept(int bufid)
{
    KeptBuffer* e = findEntry(bufid);
    if (e)
        freeEntry(e);
}

void releaseAllKept(void)
{
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid)
            freeEntry(&e);
}
