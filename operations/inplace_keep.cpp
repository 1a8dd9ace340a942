// Private copies of data packed into in-place send buffers, per buffer id.
#include "operations/inplace_keep.h"
#include "mex.h"
#include <pvm3.h>
#include <cstdlib>
#include <cstring>

struct KeptBlock {
    KeptBlock* next;
    // the copied bytes follow
};

struct KeptBuffer {
    int bufid;        // 0: free entry
    KeptBlock* blocks;
};

enum { KEPT_BUFFERS = 64 };
static KeptBuffer keptBuffers[KEPT_BUFFERS];

static void freeBlocks(KeptBuffer* entry)
{
    KeptBlock* b = entry->blocks;
    while (b) {
        KeptBlock* next = b->next;
        free(b);
        b = next;
    }
    entry->blocks = nullptr;
    entry->bufid = 0;
}

// pvm_getminfo reports a buffer's encoding in the library's own numbering,
// in which a buffer made with PvmDataInPlace carries this value (PVM 3.4).
enum { LIBRARY_ENCODING_INPLACE = 0x20000000 };

static bool isInPlace(int bufid)
{
    struct pvmminfo info;
    memset(&info, 0, sizeof info);
    return bufid > 0 && pvm_getminfo(bufid, &info) >= 0 && info.enc == LIBRARY_ENCODING_INPLACE;
}

// Entries whose buffer is gone (freed behind the gateway's back) are dropped.
static void sweepGone(void)
{
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid && !isInPlace(e.bufid))
            freeBlocks(&e);
}

static KeptBuffer* entryFor(int bufid)
{
    KeptBuffer* freeEntry = nullptr;
    for (KeptBuffer& e : keptBuffers) {
        if (e.bufid == bufid)
            return &e;
        if (!e.bufid && !freeEntry)
            freeEntry = &e;
    }
    if (!freeEntry) {
        sweepGone();
        for (KeptBuffer& e : keptBuffers)
            if (!e.bufid) {
                freeEntry = &e;
                break;
            }
    }
    if (freeEntry)
        freeEntry->bufid = bufid;
    return freeEntry;
}

const void* keepForSendBuffer(const void* data, size_t bytes)
{
    int sbuf = pvm_getsbuf();
    if (!isInPlace(sbuf))
        return data;
    KeptBuffer* entry = entryFor(sbuf);
    if (!entry) {
        mexPrintf("vexa: too many in-place send buffers in use\n");
        return nullptr;
    }
    KeptBlock* b = (KeptBlock*)malloc(sizeof(KeptBlock) + (bytes ? bytes : 1));
    if (!b)
        return nullptr;
    if (bytes)
        memcpy(b + 1, data, bytes);
    b->next = entry->blocks;
    entry->blocks = b;
    return b + 1;
}

void releaseKept(int bufid)
{
    if (bufid <= 0)
        return;
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid == bufid)
            freeBlocks(&e);
}

void releaseAllKept(void)
{
    for (KeptBuffer& e : keptBuffers)
        if (e.bufid)
            freeBlocks(&e);
}

int packStringKept(const char* text)
{
    if (!isInPlace(pvm_getsbuf()))
        return pvm_pkstr((char*)text);
    int length = (int)strlen(text) + 1;
    const void* keptLength = keepForSendBuffer(&length, sizeof length);
    const void* keptText = keptLength ? keepForSendBuffer(text, length) : nullptr;
    if (!keptText)
        return -100;
    int rc = pvm_pkint((int*)keptLength, 1, 1);
    return rc < 0 ? rc : pvm_pkbyte((char*)keptText, length, 1);
}
