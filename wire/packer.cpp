// The array packer: one host array, of any class and nesting, as one array block.
#include "host/args.h"
#include "host/host.h"
#include "wire/send_buffer.h"
#include "host/array_access.h"
#include "wire/array_block.h"
#include <pvm3.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

static int packInt(int value)
{
    return packItem(ITEM_INT, &value, 1, 1);
}

// Sizes and indices are 64-bit in the host: sent as 8-byte words, bits unchanged.
static int packWords(const void* words, size_t count)
{
    return packItem(ITEM_DOUBLE, words, (int)count, 1);
}

static int fail(const char* line, int status)
{
    mexPrintf("%s", line);
    return status;
}

static int pvmepkfileChecked(const mxArray* array)
{
    int rc = pvmepkfile(array);
    if (rc != 0)
        mexPrintf("pvmepkmatHeadRest(): pvmepkfile() failed while packing Array.\n");
    return rc;
}

// The header's ints go as few items as the format allows: ints packed one
// after another are the same bytes whether packed one at a time or together,
// in every encoding. A failed run prints the line of its first item.
struct IntRun {
    int values[8];
    int count;
    const char* firstLine;
};

static void addInt(IntRun* run, int value, const char* line)
{
    if (run->count == 0)
        run->firstLine = line;
    run->values[run->count++] = value;
}

static int packRun(IntRun* run)
{
    int n = run->count;
    run->count = 0;
    if (n == 0)
        return 0;
    int rc = packItem(ITEM_INT, run->values, n, 1);
    return rc < 0 ? fail(run->firstLine, rc) : 0;
}

// A node is read through `r`; what only the published calls read (images,
// sparse and complex arrays) is reached with the published reader alone,
// whose nodes are mxArrays.
struct Block {
    const ArrayReader* r;
    const void* node;
    int classId;
    void* opened;  // a cell's or structure's elements, else null
};

static const mxArray* published(const Block* b)
{
    return b->r == &publishedReader ? (const mxArray*)b->node : nullptr;
}

static int pvmepkmatHeadRest(const Block* b)
{
    int rc;
    IntRun run = {};
    addInt(&run, LONG_TYPE_SENT, "pvmepkmatHeadRest(): pvm_pkint() failed while packing LongType\n");
    if (!b->node) {
        addInt(&run, CLASS_NONE, "pvmepkmatHeadRest(): pvm_pkint() failed while packing ClassId.\n");
        return packRun(&run);
    }
    const mxArray* m = published(b);
    int classId = b->classId;
    addInt(&run, classId, "pvmepkmatHeadRest(): pvm_pkint() failed while packing ClassId.\n");
    int fileFlag = classId >= HOST_CLASS_FUNCTION ? 1 : 0;
    addInt(&run, fileFlag, "pvmepkmatHeadRest(): pvm_pkint() failed while packing FileFlag.\n");
    if (fileFlag)
        return (rc = packRun(&run)) < 0 ? rc : pvmepkfileChecked(m);

    bool isStruct = classId == mxSTRUCT_CLASS;
    if (!b->opened)
        addInt(&run, m && mxIsComplex(m) ? 1 : 0, "pvmepkmatHeadRest(): pvm_pkint() failed while packing ComplexFlag.\n");
    int ndim = b->r->ndim(b->node);
    addInt(&run, ndim, "pvmepkmatHeadRest(): pvm_pkint() failed while packing ndim.\n");
    if ((rc = packRun(&run)) < 0)
        return rc;
    enum { LOCAL_DIMS = 8 };
    int64_t local[LOCAL_DIMS];
    int64_t* dims = ndim <= LOCAL_DIMS ? local : (int64_t*)malloc((size_t)ndim * sizeof(int64_t));
    if (!dims)
        return GATEWAY_FAILED;
    b->r->dims(b->node, dims);
    rc = packWords(dims, ndim);
    if (dims != local)
        free(dims);
    if (rc < 0)
        return fail("pvmepkmatHeadRest(): pvm_pkint() failed while packing dims.\n", rc);
    if (m && mxIsSparse(m)) {
        addInt(&run, 1, "pvmepkmatHeadRest(): pvm_pkint() failed while packing sparseFlag.\n");
        addInt(&run, (int)mxGetNzmax(m), "pvmepkmatHeadRest(): pvm_pkint() failed while packing nzmax.\n");
    } else {
        addInt(&run, 0, "pvmepkmatHeadRest(): pvm_pkint() failed while packing sparseFlag.\n");
    }
    int nfields = isStruct ? b->r->fieldCount(b->opened) : 0;
    if (isStruct)
        addInt(&run, nfields, "pvmepkmatHeadRest(): pvm_pkint() failed while packing nfields.\n");
    if ((rc = packRun(&run)) < 0)
        return rc;
    for (int j = 0; j < nfields; j++) {
        if ((rc = packStringItem(b->r->fieldName(b->opened, j))) < 0)
            return fail("pvmepkmatHeadRest(): pvm_pkstr() failed while packing field_names.\n", rc);
    }
    return 0;
}

static int pvmepkmatIrJc(const mxArray* array, int columns, int nzmax)
{
    int rc;
    if ((rc = packWords(mxGetIr(array), nzmax)) < 0)
        return fail("pvmepkmatIrJc(): pvm_pkint() failed while packing ir[].\n", rc);
    if ((rc = packWords(mxGetJc(array), (size_t)columns + 1)) < 0)
        return fail("pvmepkmatIrJc(): pvm_pkint() failed while packing jc[].\n", rc);
    return 0;
}

// Char data are 16-bit code units on the wire. Small ones on the stack: the
// host's allocator tracks every block until the call ends.
static int packChars(const void* chars, const WireElement* w, int count)
{
    enum { LOCAL_UNITS = 256 };
    uint16_t local[LOCAL_UNITS];
    uint16_t* units = count <= LOCAL_UNITS ? local : (uint16_t*)malloc((size_t)count * sizeof(uint16_t));
    if (!units)
        return GATEWAY_FAILED;
    hostCharsToUnits(chars, units, count);
    int rc = packItem(w->item, units, count, 1);
    if (units != local)
        free(units);
    return rc;
}

static int pvmepkmatPrPi(const Block* b, int count)
{
    const WireElement* w = wireElement(b->classId);
    if (!w)
        return 0;
    int rc;
    const void* real = b->r->data(b->node);
    if (b->classId == mxCHAR_CLASS) {
        if ((rc = packChars(real, w, count)) < 0)
            return fail(w->packRealFailed, rc);
        return 0;
    }
    if ((rc = packArrayData(w->item, b->r->hold, b->node, real, count)) < 0)
        return fail(w->packRealFailed, rc);
    const mxArray* m = published(b);
    if (m && mxIsComplex(m) && b->classId >= mxDOUBLE_CLASS) {
        const void* imag = b->classId == mxDOUBLE_CLASS ? (const void*)mxGetPi(m) : mxGetImagData(m);
        if ((rc = packItem(w->item, imag, count, 1)) < 0)
            return w->packImagFailed ? fail(w->packImagFailed, rc) : rc;
    }
    return 0;
}

// The header of a container's scalar elements (real, full, 1-by-1, of a
// numeric class or logical; no name) is the same bytes for every element of
// one class: laid out once, it is packed again as those bytes for the next
// ones, where the items one by one cost most of such an element's packing.
enum { HEADER_BYTES = 64, HEADER_CLASSES = 16 };
struct ScalarHeaders {
    size_t bytes[HEADER_CLASSES];  // 0: not laid out yet
    unsigned char laidOut[HEADER_CLASSES][HEADER_BYTES];
};

static bool plainScalar(const Block* b)
{
    if (!b->node || b->opened || b->classId < mxLOGICAL_CLASS || b->classId == mxCHAR_CLASS
        || b->classId >= HEADER_CLASSES || !wireElement(b->classId) || b->r->elements(b->node) != 1
        || b->r->ndim(b->node) != 2)
        return false;
    const mxArray* m = published(b);
    return !m || (!mxIsComplex(m) && !mxIsSparse(m));
}

static int packNode(const ArrayReader* r, const void* node, const char* name, int depth, ScalarHeaders* headers);

static int pvmepkarrayData(const Block* b, int depth)
{
    size_t n = b->r->elements(b->node) * (size_t)b->r->fieldCount(b->opened);
    // Only for containers of more than one element, off the stack: arrays
    // nest 256 deep.
    std::unique_ptr<ScalarHeaders> headers(n > 1 ? new (std::nothrow) ScalarHeaders : nullptr);
    if (headers)
        memset(headers->bytes, 0, sizeof headers->bytes);
    for (size_t k = 0; k < n; k++) {
        int rc = packNode(b->r, b->r->element(b->opened, k), "", depth + 1, headers.get());
        if (rc != 0)
            return fail("pvmepkarrayData(): pvmepkrecall() failed.\n", rc);
    }
    return 0;
}

static int pvmepkmatData(const Block* b, int depth)
{
    if (!b->node || b->classId >= HOST_CLASS_FUNCTION)
        return 0;
    int rc;
    if (b->opened) {
        if ((rc = pvmepkarrayData(b, depth)) != 0)
            return fail("pvme_pkmat(): pvmepkarrayData() failed.\n", rc);
        return 0;
    }
    size_t count;
    const mxArray* m = published(b);
    if (m && mxIsSparse(m)) {
        count = mxGetNzmax(m);
        if ((rc = pvmepkmatIrJc(m, (int)mxGetN(m), (int)count)) != 0)
            return fail("pvmepkmatData(): pvmepkmatIrJc() failed\n", rc);
    } else {
        count = b->r->elements(b->node);
    }
    if ((rc = pvmepkmatPrPi(b, (int)count)) != 0)
        return fail("pvmepkmatData(): pvmepkmatPrPi() failed\n", rc);
    return 0;
}

// What the format cannot carry is refused before anything of the block is packed.
static const char* uncarried(const Block* b, int depth)
{
    if (depth > MAX_NESTING)
        return "pvme_pkmat(): arrays nested more than 256 levels deep cannot be sent.\n";
    if (!b->node)
        return nullptr;
    if (b->r->elements(b->node) > (size_t)INT_MAX)
        return "pvme_pkmat(): arrays of 2^31 elements or more cannot be sent.\n";
    const mxArray* m = published(b);
    if (m && mxIsSparse(m) && ((size_t)mxGetNzmax(m) > (size_t)INT_MAX || (size_t)mxGetN(m) >= (size_t)INT_MAX))
        return "pvme_pkmat(): sparse arrays of 2^31 slots or columns cannot be sent.\n";
    return nullptr;
}

static int packHead(const Block* b, const char* name)
{
    int nameLength = (int)strlen(name) + 1;
    int rc = packInt(nameLength);
    if (rc < 0)
        mexPrintf("pvmepkmatHeadName(): pvm_pkint() failed while packing Name_Length.\n");
    else if ((rc = packItem(ITEM_BYTE, name, nameLength, 1)) < 0)
        mexPrintf("pvmepkmatHeadName(): pvm_pkbyte() failed while packing Name.\n");
    if (rc < 0)
        return fail("pvme_pkmat(): pvmepkmatHeadName() failed.\n", rc);
    if ((rc = pvmepkmatHeadRest(b)) != 0)
        return fail("pvme_pkmat(): pvmepkmatHeadRest() failed.\n", rc);
    return 0;
}

// The header of a plain scalar element: its class's bytes again once they
// were laid out, else item by item (and kept for the next one).
static int packScalarHead(const Block* b, ScalarHeaders* headers)
{
    size_t* known = &headers->bytes[b->classId];
    unsigned char* laidOut = headers->laidOut[b->classId];
    if (*known) {
        int rc = packLaidOut(laidOut, *known);
        if (rc < 0) {
            mexPrintf("pvmepkmatHeadName(): pvm_pkint() failed while packing Name_Length.\n");
            return fail("pvme_pkmat(): pvmepkmatHeadName() failed.\n", rc);
        }
        return 0;
    }
    PackMark mark;
    packMark(&mark);
    int rc = packHead(b, "");
    size_t n = 0;
    const unsigned char* bytes = rc == 0 ? packedSince(&mark, &n) : nullptr;
    if (bytes && n > 0 && n <= HEADER_BYTES) {
        memcpy(laidOut, bytes, n);
        *known = n;
    }
    return rc;
}

static int packBlock(Block* b, const char* name, int depth, ScalarHeaders* headers)
{
    const char* refusal = uncarried(b, depth);
    if (refusal)
        return fail(refusal, GATEWAY_FAILED);
    int rc = headers && !*name && plainScalar(b) ? packScalarHead(b, headers) : packHead(b, name);
    if (rc != 0)
        return rc;
    if ((rc = pvmepkmatData(b, depth)) != 0)
        return fail("pvme_pkmat(): pvmepkmatData() failed.\n", rc);
    return 0;
}

static int packNode(const ArrayReader* r, const void* node, const char* name, int depth, ScalarHeaders* headers)
{
    Block b = { r, node, node ? r->classId(node) : CLASS_NONE, nullptr };
    if (b.classId == READ_PUBLISHED) {
        const void* array = r->published(node);
        int rc = array ? packNode(&publishedReader, array, name, depth, headers)
                       : fail("pvme_pkmat(): no memory for the array.\n", GATEWAY_FAILED);
        r->release(array);
        return rc;
    }
    if (node && (b.classId == mxCELL_CLASS || b.classId == mxSTRUCT_CLASS) && !(b.opened = r->open(node)))
        return fail("pvme_pkmat(): no memory for the array.\n", GATEWAY_FAILED);
    int rc = packBlock(&b, name, depth, headers);
    if (b.opened)
        r->close(b.opened);
    return rc;
}

int pvme_pkarray(const mxArray* array, const char* name)
{
    if (hostClassId(array) == CLASS_NONE) {
        mexPrintf("pvme_pkarray: %s", mxGetClassName(array));
        return GATEWAY_FAILED;
    }
    pinPackingTarget();
    void* own = nullptr;
    const ArrayReader* r = hostOwnReader(array, &own);
    int rc = r ? packNode(r, own, name, 0, nullptr) : packNode(&publishedReader, array, name, 0, nullptr);
    if (r)
        hostEndRead(own);
    int handed = unpinPackingTarget();  // what was packed, also when a later item failed
    if (rc == 0)
        rc = handed;
    if (rc != 0)
        return fail("pvme_pkarray(): pvmepkrecall() failed.\n", rc);
    return 0;
}
