// The array unpacker: rebuilds a host array from one array block of the
// receive buffer. The block comes from another process, so everything read
// is checked against the format and against the bytes of the message not
// yet read before it is used: every count a header promises must fit in what
// is left of the message once the elements already promised are set aside,
// so no shape of message makes the receiver hold much more than its size.
#include "host/args.h"
#include "host/host.h"
#include "wire/message_size.h"
#include "host/array_access.h"
#include "wire/array_block.h"
#include "wire/read_ahead.h"
#include <pvm3.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// One read of the receive buffer: what the next item is read by and checked against.
struct Reader {
    int longType;          // width of the sizes of the block whose header was read last
    int64_t messageBytes;  // of the receive buffer
    int64_t consumed;      // the fewest bytes the items read so far can have taken
    int64_t promised;      // the fewest bytes the elements announced and not yet read will take
    ReadAhead* ahead;      // null: every item by the library's own call
};

// The least bytes one element block takes: Name_Length, a name byte, LongType, ClassId.
enum { LEAST_ELEMENT_BYTES = 12 };

static Reader startMessage(void)
{
    return Reader{ LONG_TYPE_SENT, receivedMessageBytes(), 0, 0, nullptr };
}

// Bytes of the message that may still hold what the next item promises.
static int64_t unread(const Reader* r)
{
    int64_t left = r->messageBytes - r->consumed - r->promised;
    return left > 0 ? left : 0;
}

static int upkInt(Reader* r, int* value)
{
    r->consumed += 4;
    return readInt(r->ahead, value);
}

static int fail(const char* line, int status)
{
    mexPrintf("%s", line);
    return status;
}

static int refuse(const char* what)
{
    mexPrintf("pvmeupkmatHeadRest(): %s.\n", what);
    return GATEWAY_FAILED;
}

// Bytes a size or index item of the block's LongType takes in the message.
static int sizeWidth(const Reader* r) { return r->longType == 0 ? 4 : 8; }

// Sizes or indices of the block's LongType into 64-bit values. Words of
// LongType 1 go straight into `out`; the others pass through a scratch buffer.
static int unpackSizes(Reader* r, int64_t* out, int64_t count)
{
    if (count == 0)
        return 0;
    r->consumed += count * sizeWidth(r);
    if (r->longType == LONG_TYPE_SENT)
        return readItems(r->ahead, out, (int)count, ITEM_DOUBLE);
    int rc;
    if (r->longType == 0) {
        int* scratch = (int*)mxCalloc(count, sizeof(int));
        rc = readItems(r->ahead, scratch, (int)count, ITEM_INT);
        for (int64_t i = 0; i < count; i++)
            out[i] = scratch[i];
        mxFree(scratch);
    } else {
        rc = readItems(r->ahead, out, (int)count, ITEM_DOUBLE);
        for (int64_t i = 0; i < count; i++)
            out[i] = (int32_t)(uint32_t)((uint64_t)out[i] & 0xffffffffu);
    }
    return rc;
}

// Reads one string item (length, then bytes) into a buffer of `capacity`
// bytes; a string that would not fit is refused before its bytes are read.
static int unpackString(Reader* r, char* buffer, int capacity)
{
    int length;
    int rc = upkInt(r, &length);
    if (rc < 0)
        return rc;
    if (length < 1 || length > capacity || length > unread(r))
        return GATEWAY_FAILED;
    r->consumed += length;
    rc = readItems(r->ahead, buffer, length, ITEM_BYTE);
    buffer[length - 1] = '\0';
    return rc;
}

static int compareNames(const void* a, const void* b)
{
    return strcmp(*(char* const*)a, *(char* const*)b);
}

static bool hasDuplicate(char** names, int n)
{
    char** sorted = (char**)mxCalloc(n ? n : 1, sizeof(char*));
    memcpy(sorted, names, n * sizeof(char*));
    qsort(sorted, n, sizeof(char*), compareNames);
    bool dup = false;
    for (int i = 1; i < n && !dup; i++)
        dup = strcmp(sorted[i - 1], sorted[i]) == 0;
    mxFree(sorted);
    return dup;
}

// The element count of dims each within 0 to INT_MAX, or -1 when it reaches
// 2^31. The dims that are not 0 must also multiply to a number the
// interpreter can index, since it computes their product whatever a 0 among
// them makes of it. (Both factors are at most INT_MAX: the product fits.)
static int64_t elementCount(const int64_t* dims, int ndim)
{
    int64_t nonzero = 1;
    bool empty = false;
    for (int i = 0; i < ndim; i++) {
        if (dims[i] == 0) {
            empty = true;
            continue;
        }
        if (nonzero * dims[i] > INT_MAX)
            return -1;
        nonzero *= dims[i];
    }
    return empty ? 0 : nonzero;
}

// The header of one block as read, before anything is made from it.
// Per-element temporaries stay off the host's allocator, which tracks every
// block until the call ends: small ones live here, on the stack.
enum { LOCAL_DIMS = 8, LOCAL_UNITS = 256, LOCAL_NAME = 72 };

struct BlockHeader {
    int longType, classId, fileFlag, complexFlag, ndim, sparseFlag, nzmax, nfields;
    int64_t* dims;
    char** names;
    int64_t elements;     // nzmax for a sparse block, else the product of dims
    int64_t leastBytes;   // the fewest bytes its data part takes
    int64_t localDims[LOCAL_DIMS];
};

static bool hasElementData(int classId)
{
    return classId != mxCELL_CLASS && classId != mxSTRUCT_CLASS;
}

// Reads the header's items in their order. The only checks here are those
// that what is read next depends on (how much to allocate for dims and field
// names); everything else is checked by checkHeader.
static int readHeader(Reader* r, BlockHeader* h)
{
    int rc;
    // Every field but the dims' local room, which is written before it is read.
    h->longType = h->classId = h->fileFlag = h->complexFlag = h->ndim = h->sparseFlag = h->nzmax = h->nfields = 0;
    h->dims = nullptr;
    h->names = nullptr;
    h->elements = h->leastBytes = 0;
    if ((rc = upkInt(r, &h->longType)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking LongType\n", rc);
    r->longType = h->longType;
    if ((rc = upkInt(r, &h->classId)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking ClassId\n", rc);
    if (h->classId == CLASS_NONE)
        return 0;
    if ((rc = upkInt(r, &h->fileFlag)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking File Flag\n", rc);
    if (h->fileFlag != 0)
        return 0;
    if (hasElementData(h->classId) && (rc = upkInt(r, &h->complexFlag)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking ComplexFlag\n", rc);
    if ((rc = upkInt(r, &h->ndim)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking ndim\n", rc);
    if (h->ndim < 2 || (int64_t)h->ndim * sizeWidth(r) > unread(r))
        return refuse("ndim out of range");
    h->dims = h->ndim <= LOCAL_DIMS ? h->localDims : (int64_t*)mxCalloc(h->ndim, sizeof(int64_t));
    if ((rc = unpackSizes(r, h->dims, h->ndim)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking dims\n", rc);
    if ((rc = upkInt(r, &h->sparseFlag)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking sparseFlag.\n", rc);
    if (h->classId == mxSTRUCT_CLASS) {
        if ((rc = upkInt(r, &h->nfields)) < 0)
            return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking nfields.\n", rc);
        if (h->nfields < 0 || (int64_t)h->nfields * 5 > unread(r))  // a name takes 5 bytes at least
            return refuse("nfields out of range");
        h->names = (char**)mxCalloc(h->nfields ? h->nfields : 1, sizeof(char*));
        char* buffers = (char*)mxCalloc(h->nfields ? h->nfields : 1, FIELD_NAME_BUFFER);
        for (int j = 0; j < h->nfields; j++) {
            h->names[j] = buffers + (size_t)j * FIELD_NAME_BUFFER;
            rc = unpackString(r, h->names[j], FIELD_NAME_BUFFER);
            if (rc == GATEWAY_FAILED)
                return refuse("field name longer than 64 characters");
            if (rc < 0)
                return fail("pvmeupkmatHeadRest(): pvm_upkstr() failed while unpacking field_names.\n", rc);
        }
    }
    if (h->sparseFlag == 1 && (rc = upkInt(r, &h->nzmax)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking nzmax.\n", rc);
    return 0;
}

// Everything a header promises, against the format, this host and the bytes
// of the message still free. The refusal, or null when the block can be made.
static const char* checkHeader(const Reader* r, BlockHeader* h)
{
    int classId = h->classId;
    if (hasElementData(classId) && !hostCanCreateNumeric(classId))
        return "class id not allowed without an object image";
    if (h->complexFlag && classId != mxLOGICAL_CLASS && classId != mxCHAR_CLASS && !hostCanHoldComplex(classId))
        return "complex data of a class this host holds only as real";
    for (int i = 0; i < h->ndim; i++)
        if (h->dims[i] < 0 || h->dims[i] > INT_MAX)
            return "dims out of range";
    for (int j = 0; j < h->nfields; j++)
        if (h->names[j][0] == '\0')
            return "empty field name";
    if (h->nfields > 0 && hasDuplicate(h->names, h->nfields))
        return "field name given twice";
    if (h->sparseFlag == 1) {
        if (h->ndim != 2 || (classId != mxDOUBLE_CLASS && classId != mxLOGICAL_CLASS))
            return "sparse block of a class or shape that cannot be sparse";
        const WireElement* w = wireElement(classId);
        int64_t slotBytes = sizeWidth(r) + (int64_t)w->wireSize * (h->complexFlag ? 2 : 1);
        h->leastBytes = h->nzmax * slotBytes + (h->dims[1] + 1) * sizeWidth(r);
        if (h->nzmax < 0 || h->leastBytes > unread(r))
            return "nzmax out of range";
        h->elements = h->nzmax;
        return nullptr;
    }
    int64_t n = elementCount(h->dims, h->ndim);
    if (n < 0)
        return "array of 2^31 elements or more";
    int64_t least;  // the fewest bytes one element takes in the message
    if (classId == mxCELL_CLASS)
        least = LEAST_ELEMENT_BYTES;
    else if (classId == mxSTRUCT_CLASS)
        least = LEAST_ELEMENT_BYTES * (int64_t)h->nfields;
    else
        least = (int64_t)wireElement(classId)->wireSize * (h->complexFlag ? 2 : 1);
    h->leastBytes = n * least;
    if (h->leastBytes > unread(r))
        return "dims larger than the message";
    h->elements = n;
    return nullptr;
}

// One block being made, and its one owner: what is made is freed when the
// step ends, on every path (a refusal, an interrupt, an error of the host),
// unless it was handed on as a node. A full real array or a container is made
// by the maker; what only the published calls make (sparse and complex
// arrays, images) is an mxArray, filled through them and then adopted.
struct Made {
    const ArrayMaker* maker;
    bool nested;              // it goes into a cell or structure
    mxArray* array = nullptr;
    void* node = nullptr;       // a full real array
    void* container = nullptr;  // a cell or structure
    void* data = nullptr;       // where the full array's elements go, every one written

    Made(const ArrayMaker* m, bool inContainer) : maker(m), nested(inContainer) {}
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    ~Made() { dispose(); }

    void dispose()
    {
        if (array)
            mxDestroyArray(array);
        if (node)
            maker->drop(node);
        if (container)
            maker->discard(container);
        forget();
    }
    void forget() { array = nullptr, node = nullptr, container = nullptr, data = nullptr; }

    // The made block as one node of its maker, or null for no array; nothing is left here.
    void* handOver()
    {
        void* made = node;
        if (array)
            made = maker->adopt(array);
        else if (container)
            made = maker->finish(container);
        forget();
        return made;
    }
};

static int createArray(const BlockHeader* h, Made* m)
{
    const ArrayMaker* mk = m->maker;
    const mwSize* sizes = (const mwSize*)h->dims;  // 64-bit sizes, checked
    const char* failedLine;
    bool made;
    if (h->sparseFlag == 1 && h->classId == mxLOGICAL_CLASS) {
        made = (m->array = mxCreateSparseLogicalMatrix(sizes[0], sizes[1], h->nzmax));
        failedLine = "pvmeupkmatHeadRest(): Create Sparse Logical failed.\n";
    } else if (h->sparseFlag == 1) {
        made = (m->array = mxCreateSparse(sizes[0], sizes[1], h->nzmax, h->complexFlag ? mxCOMPLEX : mxREAL));
        failedLine = "pvmeupkmatHeadRest(): mxCreateSparse() failed.\n";
    } else if (h->classId == mxCELL_CLASS) {
        made = (m->container = mk->cell(h->ndim, h->dims));
        failedLine = "pvmeupkmatHeadRest(): mxCreateCellArray() failed.\n";
    } else if (h->classId == mxSTRUCT_CLASS) {
        made = (m->container = mk->structure(h->ndim, h->dims, h->nfields, (const char**)h->names));
        failedLine = "pvmeupkmatHeadRest(): Creation of struct Array failed.\n";
    } else if (h->complexFlag && h->classId != mxLOGICAL_CLASS && h->classId != mxCHAR_CLASS) {
        made = (m->array = mxCreateNumericArray(h->ndim, sizes, (mxClassID)h->classId, mxCOMPLEX));
        failedLine = "pvmeupkmatHeadRest(): mxCreateNumericArray() failed.\n";
    } else {
        made = (m->node = mk->full(h->ndim, h->dims, h->classId, m->nested, &m->data));
        failedLine = "pvmeupkmatHeadRest(): mxCreateNumericArray() failed.\n";
    }
    if (!made)
        return fail(failedLine, GATEWAY_FAILED);
    return 0;
}

// The maker of a top-level block: the host's own for a container large
// enough to pay for it, else the published one.
static const ArrayMaker* topMaker(const BlockHeader* h)
{
    const ArrayMaker* own = nullptr;
    if (h->classId == mxCELL_CLASS || h->classId == mxSTRUCT_CLASS)
        own = hostOwnMaker(h->elements * (h->classId == mxSTRUCT_CLASS ? h->nfields : 1));
    return own ? own : &publishedMaker;
}

// Read, check, create: nothing is made from a header before all of it is
// checked. A block of no array makes nothing.
static int pvmeupkmatHeadRest(Reader* r, Made* m, BlockHeader* h, int depth)
{
    int rc = readHeader(r, h);
    if (rc != 0)
        return rc;
    if (h->classId == CLASS_NONE)
        return 0;
    // Images count in the nesting too: each one can hold further blocks.
    if (depth > MAX_NESTING)
        return refuse("arrays nested too deep");
    if (h->fileFlag == 0) {
        const char* refusal = checkHeader(r, h);
        if (refusal)
            return refuse(refusal);
    }
    if (!m->maker)
        m->maker = topMaker(h);
    if (h->fileFlag != 0) {
        int64_t imageBytes = 0;
        rc = pvmeupkfile(r->ahead, &m->array, unread(r), MAX_NESTING - depth, &imageBytes);
        r->consumed += imageBytes;
        return rc;
    }
    return createArray(h, m);
}

// The indices of a sparse array must describe columns of increasing rows.
// Slots past the last column's end carry no element: their rows are set to 0,
// since a peer (Octave itself) may leave anything there.
static bool validSparse(mxArray* a, int64_t columns, int64_t nzmax)
{
    const mwIndex* jc = mxGetJc(a);
    mwIndex* ir = mxGetIr(a);
    int64_t rows = (int64_t)mxGetM(a);
    if (jc[0] != 0)
        return false;
    for (int64_t c = 0; c < columns; c++) {
        if (jc[c + 1] < jc[c] || (int64_t)jc[c + 1] > nzmax)
            return false;
        for (mwIndex k = jc[c]; k < jc[c + 1]; k++)
            if ((int64_t)ir[k] < 0 || (int64_t)ir[k] >= rows || (k > jc[c] && ir[k] <= ir[k - 1]))
                return false;
    }
    for (int64_t k = (int64_t)jc[columns]; k < nzmax; k++)
        ir[k] = 0;
    return true;
}

static int pvmeupkmatIrJc(Reader* r, mxArray* result, int columns, int nzmax)
{
    int rc;
    if ((rc = unpackSizes(r, (int64_t*)mxGetIr(result), nzmax)) < 0)
        return fail("pvmeupkmatIrJc(): pvm_upkint() failed while unpacking ir[].\n", rc);
    if ((rc = unpackSizes(r, (int64_t*)mxGetJc(result), (int64_t)columns + 1)) < 0)
        return fail("pvmeupkmatIrJc(): pvm_upkint() failed while unpacking jc[].\n", rc);
    if (!validSparse(result, columns, nzmax))
        return fail("pvmeupkmatIrJc(): row or column indices out of order or range.\n", GATEWAY_FAILED);
    return 0;
}

// A sparse array holds no stored zeros, as the interpreter's own never do: a
// peer's are squeezed out, the capacity staying as sent.
static void squeezeZeros(mxArray* a, int64_t columns)
{
    mwIndex* ir = mxGetIr(a);
    mwIndex* jc = mxGetJc(a);
    bool logical = mxIsLogical(a);
    unsigned char* bytes = logical ? (unsigned char*)mxGetData(a) : nullptr;
    double* pr = logical ? nullptr : mxGetPr(a);
    double* pi = !logical && mxIsComplex(a) ? mxGetPi(a) : nullptr;
    mwIndex kept = 0, start = jc[0], total = jc[columns];
    for (int64_t c = 0; c < columns; c++) {
        mwIndex end = jc[c + 1];
        jc[c] = kept;
        for (mwIndex k = start; k < end; k++) {
            if (logical ? bytes[k] == 0 : pr[k] == 0 && (!pi || pi[k] == 0))
                continue;
            ir[kept] = ir[k];
            if (logical) {
                bytes[kept] = bytes[k];
            } else {
                pr[kept] = pr[k];
                if (pi)
                    pi[kept] = pi[k];
            }
            kept++;
        }
        start = end;
    }
    jc[columns] = kept;
    for (mwIndex k = kept; k < total; k++)
        ir[k] = 0;
}

static int pvmeupkmatPrPi(Reader* r, Made* m, int classId, int count)
{
    const WireElement* w = wireElement(classId);
    if (!w)
        return 0;
    int rc;
    mxArray* a = m->array;  // complex or sparse
    bool complex = a && mxIsComplex(a) && classId >= mxDOUBLE_CLASS;
    r->consumed += (int64_t)count * w->wireSize * (complex ? 2 : 1);
    if (classId == mxCHAR_CLASS) {
        uint16_t local[LOCAL_UNITS];
        uint16_t* units = count <= LOCAL_UNITS ? local : (uint16_t*)malloc((size_t)count * sizeof(uint16_t));
        if (!units)
            return fail("pvmeupkmatPrPi(): no memory for the characters.\n", GATEWAY_FAILED);
        rc = readItems(r->ahead, units, count, w->item);
        bool held = rc >= 0 && hostUnitsToChars(units, m->data, count);
        if (units != local)
            free(units);
        if (rc < 0)
            return fail(w->unpackRealFailed, rc);
        if (!held)
            return fail("pvmeupkmatPrPi(): character codes above 255, which this host's characters cannot hold.\n",
                        GATEWAY_FAILED);
        return 0;
    }
    void* real = !a ? m->data : classId == mxDOUBLE_CLASS ? (void*)mxGetPr(a) : mxGetData(a);
    if ((rc = readItems(r->ahead, real, count, w->item)) < 0)
        return fail(w->unpackRealFailed, rc);
    if (classId == mxLOGICAL_CLASS)
        normaliseLogical(real, count);
    if (complex) {
        void* imag = classId == mxDOUBLE_CLASS ? (void*)mxGetPi(a) : mxGetImagData(a);
        if ((rc = readItems(r->ahead, imag, count, w->item)) < 0)
            return fail(w->unpackImagFailed, rc);
    }
    return 0;
}

// The header of a plain scalar element (real, full, 1-by-1, of a numeric
// class or logical, its sizes as this gateway sends them), seen in a slot of
// a container (a structure's field, or a cell): an element of that slot
// whose name part and header are the same bytes again is that same header,
// and only its data is read. Its checks depend on the header and on the bytes
// left: all pass where what is left holds the whole element, which is asked.
enum { SEEN_BYTES = 64, SEEN_SLOTS = 16 };
struct SeenHeader {
    size_t bytes;         // 0: none seen
    int64_t consumed;     // what its name part and header count as read
    int64_t dataBytes;    // and its data
    BlockHeader header;
    unsigned char laidOut[SEEN_BYTES];
};

static bool plainScalar(const BlockHeader* h)
{
    return h->longType == LONG_TYPE_SENT && h->fileFlag == 0 && h->complexFlag == 0 && h->sparseFlag == 0
           && h->ndim == 2 && h->dims[0] == 1 && h->dims[1] == 1 && hasElementData(h->classId)
           && h->classId != mxCHAR_CLASS && h->classId != CLASS_NONE && wireElement(h->classId);
}

static int unpackNode(Reader* r, const ArrayMaker* maker, void** node, int depth, char* localName,
                      SeenHeader* seen);
static int pvmeupkmatData(Reader* r, Made* m, const BlockHeader* h, int depth);

// An element whose name part and header are a seen one's bytes: made from
// that header, its data read. 1 when the element is not such a one (nothing
// read then), else 0 or the status.
static int unpackSeen(Reader* r, const ArrayMaker* maker, void** node, int depth, SeenHeader* seen)
{
    if (!seen || !seen->bytes || unread(r) < seen->consumed + seen->dataBytes
        || !readAgain(r->ahead, seen->laidOut, seen->bytes))
        return 1;
    r->consumed += seen->consumed;
    r->longType = seen->header.longType;
    BlockHeader h = seen->header;
    h.dims = h.localDims;
    Made m(maker, true);
    int rc = createArray(&h, &m);
    if (rc != 0)
        return fail("pvmeupkrecall(): pvmeupkmatHeadRest() failed.\n", rc);
    if ((rc = pvmeupkmatData(r, &m, &h, depth)) != 0)
        return fail("pvme_upkmat(): pvmeupkmatData() failed.\n", rc);
    *node = m.handOver();
    return 0;
}

// The elements were promised (LEAST_ELEMENT_BYTES each) when the container
// was checked; each gives back its share as it is read, so what the elements
// within it promise must fit in the bytes the others do not need.
static int pvmeupkarrayData(Reader* r, Made* m, const BlockHeader* h, int depth)
{
    size_t n = (size_t)h->elements * (h->classId == mxSTRUCT_CLASS ? (size_t)h->nfields : 1);
    size_t slots = h->classId == mxSTRUCT_CLASS ? (size_t)h->nfields : 1;
    int64_t promise = (int64_t)n * LEAST_ELEMENT_BYTES;
    r->promised += promise;
    // Only for containers of more than one element, off the stack: blocks
    // nest 256 deep.
    std::unique_ptr<SeenHeader[]> seen(n > 1 && r->ahead ? new (std::nothrow) SeenHeader[SEEN_SLOTS] : nullptr);
    for (size_t j = 0; seen && j < SEEN_SLOTS; j++)
        seen[j].bytes = 0;
    for (size_t k = 0; k < n; k++) {
        void* element = nullptr;
        char local[LOCAL_NAME];  // an element's name is read and dropped
        r->promised -= LEAST_ELEMENT_BYTES;
        promise -= LEAST_ELEMENT_BYTES;
        SeenHeader* slot = seen && k % slots < SEEN_SLOTS ? &seen[k % slots] : nullptr;
        int rc = unpackSeen(r, m->maker, &element, depth + 1, slot);
        if (rc == 1)
            rc = unpackNode(r, m->maker, &element, depth + 1, local, slot);
        if (rc != 0) {
            r->promised -= promise;
            return fail("pvmeupkarrayData(): pvmeupkrecall() failed.\n", rc);
        }
        m->maker->place(m->container, k, element);
    }
    return 0;
}

// The counts come from the header read from the message, never from the host
// array (Octave gives a sparse array of capacity 0 one slot). After an image
// nothing more belongs to the block, whatever the image held.
static int pvmeupkmatData(Reader* r, Made* m, const BlockHeader* h, int depth)
{
    if (h->classId == CLASS_NONE || h->fileFlag != 0)
        return 0;
    int rc;
    if (h->sparseFlag == 1) {
        if ((rc = pvmeupkmatIrJc(r, m->array, (int)h->dims[1], h->nzmax)) != 0)
            return fail("pvmeupkmatData(): pvmeupkmatIrJc() failed.\n", rc);
    }
    if (!hasElementData(h->classId)) {
        if ((rc = pvmeupkarrayData(r, m, h, depth)) != 0)
            return fail("pvmeupkmatData(): pvmeupkarrayData() failed.\n", rc);
    } else if ((rc = pvmeupkmatPrPi(r, m, h->classId, (int)h->elements)) != 0) {
        return fail("pvmeupkmatData(): pvmeupkmatPrPi() failed.\n", rc);
    }
    if (h->sparseFlag == 1)
        squeezeZeros(m->array, h->dims[1]);
    return 0;
}

// The name part; the buffer (Name_Length bytes and a terminator) goes to the
// caller: `local` when it is given and the name fits, else the host's allocator.
static int pvmeupkmatHeadName(Reader* r, char** name, char* local = nullptr)
{
    int length;
    int rc = upkInt(r, &length);
    if (rc < 0) {
        mexPrintf("pvmeupkmatHeadName(): pvm_upkint() failed while unpacking Name_Length.\n");
        return rc;
    }
    if (length < 1 || length > unread(r)) {
        mexPrintf("pvmeupkmatHeadName(): Name_Length out of range.\n");
        return GATEWAY_FAILED;
    }
    r->consumed += length;
    bool small = local && length < LOCAL_NAME;
    char* buffer = small ? local : (char*)mxCalloc((size_t)length + 1, 1);
    if ((rc = readItems(r->ahead, buffer, length, ITEM_BYTE)) < 0) {
        mexPrintf("pvmeupkmatHeadName(): pvm_upkbyte() failed while unpacking Name.\n");
        if (!small)
            mxFree(buffer);
        return rc;
    }
    buffer[length] = '\0';
    *name = buffer;
    return 0;
}

// Where an element's reading began, for its header to be kept as seen.
struct SeenFrom {
    SeenHeader* seen;
    ReadMark mark;
    int64_t consumed;
};

// A plain scalar's name part and header, as read since `from`, kept as seen
// (where they are still in the read-ahead's block and not too long).
static void keepSeen(const Reader* r, const SeenFrom* from, const BlockHeader* h)
{
    size_t n = 0;
    const unsigned char* bytes = plainScalar(h) ? readSince(r->ahead, &from->mark, &n) : nullptr;
    if (!bytes || n == 0 || n > SEEN_BYTES)
        return;
    SeenHeader* seen = from->seen;
    memcpy(seen->laidOut, bytes, n);
    seen->bytes = n;
    seen->consumed = r->consumed - from->consumed;
    seen->dataBytes = wireElement(h->classId)->wireSize;
    seen->header = *h;
}

// Header and data of a block whose name part has been read, as a node of
// `*maker` (chosen here for a top-level block, when it is null).
static int unpackRest(Reader* r, const ArrayMaker** maker, void** node, int depth, bool nested,
                      const char* headFailed, const char* dataFailed, const SeenFrom* from = nullptr)
{
    BlockHeader header;
    Made m(*maker, nested);
    int rc = pvmeupkmatHeadRest(r, &m, &header, depth);
    if (rc != 0) {
        mexPrintf("%s", headFailed);
    } else {
        if (from)
            keepSeen(r, from, &header);
        if ((rc = pvmeupkmatData(r, &m, &header, depth)) != 0)
            mexPrintf("%s", dataFailed);
    }
    *maker = m.maker ? m.maker : &publishedMaker;
    if (rc != 0)
        return rc;
    *node = m.handOver();
    return 0;
}

// An element of a container: its name is read and dropped. Its header is
// kept in `seen` (when given) if it is a plain scalar's.
static int unpackNode(Reader* r, const ArrayMaker* maker, void** node, int depth, char* localName,
                      SeenHeader* seen)
{
    SeenFrom from = { seen, {}, r->consumed };
    readMark(r->ahead, &from.mark);
    char* name = nullptr;
    int rc = pvmeupkmatHeadName(r, &name, localName);
    if (name && name != localName)
        mxFree(name);
    if (rc != 0)
        return fail("pvmeupkrecall(): pvmeupkmatHeadName() failed.\n", rc);
    return unpackRest(r, &maker, node, depth, true, "pvmeupkrecall(): pvmeupkmatHeadRest() failed.\n",
                      "pvme_upkmat(): pvmeupkmatData() failed.\n", seen ? &from : nullptr);
}

// A top-level node into the result slot (null or an array before): the
// array, or an empty double when it failed or cannot be handed over.
static int intoResult(mxArray** result, const ArrayMaker* maker, void* node, int rc)
{
    mxArray* made = nullptr;
    if (rc == 0 && node && !(made = (mxArray*)maker->result(node)))
        rc = fail("pvme_upkarray(): the array could not be handed over.\n", GATEWAY_FAILED);
    if (*result)
        mxDestroyArray(*result);
    *result = rc == 0 ? made : mxCreateDoubleMatrix(0, 0, mxREAL);
    return rc;
}

// A whole top-level block, name part first, as a node of `*maker`. From a
// message of which nothing was read yet, items may be read many at a time.
static int unpackWhole(ReceiveState* state, const ArrayMaker** maker, void** node, char** name, bool nested)
{
    Reader r = startMessage();
    ReadAhead room;  // this read's own: nothing of it outlives the call
    r.ahead = startReadAhead(state, &room, &r.promised);
    int rc = pvmeupkmatHeadName(&r, name);
    if (rc != 0)
        mexPrintf("pvmeupkrecall(): pvmeupkmatHeadName() failed.\n");
    else
        rc = unpackRest(&r, maker, node, 0, nested, "pvmeupkrecall(): pvmeupkmatHeadRest() failed.\n",
                        "pvme_upkmat(): pvmeupkmatData() failed.\n");
    if (rc != 0)
        mexPrintf("pvme_upkarray(): pvmeupkrecall() failed.\n");
    return rc;
}

int pvme_upkarray(ReceiveState* state, mxArray** result, char** name)
{
    const ArrayMaker* maker = nullptr;
    void* node = nullptr;
    int rc = unpackWhole(state, &maker, &node, name, false);
    return intoResult(result, maker, node, rc);
}

int pvme_upkarrayNode(ReceiveState* state, const ArrayMaker* maker, void** node, char** name)
{
    *node = nullptr;
    return unpackWhole(state, &maker, node, name, true);
}

int pvme_upkarrayName(ReceiveState* state, char** name)
{
    receiveBufferRead(state);
    Reader r = startMessage();
    int rc = pvmeupkmatHeadName(&r, name);
    if (rc != 0)
        mexPrintf("pvme_upkarrayName(): pvmeupkmatHeadName() failed.\n");
    return rc;
}

int pvme_upkarray_rest(ReceiveState* state, mxArray** result)
{
    receiveBufferRead(state);
    Reader r = startMessage();
    const ArrayMaker* maker = nullptr;
    void* node = nullptr;
    int rc = unpackRest(&r, &maker, &node, 0, false, "pvme_upkarray_rest(): pvmeupkmatHeadRest() failed.\n",
                        "pvme_upkarray_rest(): pvmeupkmatData() failed.\n");
    return intoResult(result, maker, node, rc);
}
