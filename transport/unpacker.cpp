// The array unpacker: rebuilds a host array from one array block of the
// receive buffer. The block comes from another process, so everything read
// is checked against the format and the message's size before it is used.
#include "gateway/args.h"
#include "gateway/host.h"
#include "gateway/operations.h"
#include "operations/message_size.h"
#include "transport/array_block.h"
#include <pvm3.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// The width of the size and index items of the block whose header was read last.
static int LongType;

// Total bytes of the message being read: no count read from it may promise more.
static int64_t messageBytes;

static int upkInt(int* value) { return pvm_upkint(value, 1, 1); }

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

static void startMessage(void)
{
    messageBytes = receivedMessageBytes();
}

// Sizes or indices of the block's LongType into 64-bit values. Words of
// LongType 1 go straight into `out`; the others pass through a scratch buffer.
static int unpackSizes(int64_t* out, int64_t count)
{
    if (count == 0)
        return 0;
    if (LongType == LONG_TYPE_SENT)
        return pvm_upkdouble((double*)out, (int)count, 1);
    int rc;
    if (LongType == 0) {
        int* scratch = (int*)mxCalloc(count, sizeof(int));
        rc = pvm_upkint(scratch, (int)count, 1);
        for (int64_t i = 0; i < count; i++)
            out[i] = scratch[i];
        mxFree(scratch);
    } else {
        rc = pvm_upkdouble((double*)out, (int)count, 1);
        for (int64_t i = 0; i < count; i++)
            out[i] = (int32_t)(uint32_t)((uint64_t)out[i] & 0xffffffffu);
    }
    return rc;
}

// Reads one string item (length, then bytes) into a buffer of `capacity`
// bytes; a string that would not fit is refused before its bytes are read.
static int unpackString(char* buffer, int capacity)
{
    int length;
    int rc = upkInt(&length);
    if (rc < 0)
        return rc;
    if (length < 1 || length > capacity)
        return GATEWAY_FAILED;
    rc = pvm_upkbyte(buffer, length, 1);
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

// Element count of the dims, or -1 when it reaches 2^31.
static int64_t elementCount(const int64_t* dims, int ndim)
{
    int64_t n = 1;
    for (int i = 0; i < ndim; i++) {
        if (dims[i] == 0)
            return 0;
    }
    for (int i = 0; i < ndim; i++) {
        if (dims[i] > INT_MAX / n)
            return -1;
        n *= dims[i];
    }
    return n;
}

// The header of one block as read, before anything is made from it.
// Per-element temporaries stay off the host's allocator, which tracks every
// block until the call ends: small ones live here, on the stack.
enum { LOCAL_DIMS = 8, LOCAL_UNITS = 256, LOCAL_NAME = 72 };

struct BlockHeader {
    int longType, classId, fileFlag, complexFlag, ndim, sparseFlag, nzmax, nfields;
    int64_t* dims;
    char** names;
    int64_t elements;  // nzmax for a sparse block, else the product of dims
    int64_t localDims[LOCAL_DIMS];
};

static bool hasElementData(int classId)
{
    return classId != mxCELL_CLASS && classId != mxSTRUCT_CLASS;
}

// Reads the header's items in their order. The only checks here are those
// that what is read next depends on (how much to allocate for dims and field
// names); everything else is checked by checkHeader.
static int readHeader(BlockHeader* h)
{
    int rc;
    memset(h, 0, sizeof *h);
    if ((rc = upkInt(&h->longType)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking LongType\n", rc);
    LongType = h->longType;
    if ((rc = upkInt(&h->classId)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking ClassId\n", rc);
    if (h->classId == CLASS_NONE)
        return 0;
    if ((rc = upkInt(&h->fileFlag)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking File Flag\n", rc);
    if (h->fileFlag != 0)
        return 0;
    if (hasElementData(h->classId) && (rc = upkInt(&h->complexFlag)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking ComplexFlag\n", rc);
    if ((rc = upkInt(&h->ndim)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking ndim\n", rc);
    if (h->ndim < 2 || (int64_t)h->ndim * 4 > messageBytes)
        return refuse("ndim out of range");
    h->dims = h->ndim <= LOCAL_DIMS ? h->localDims : (int64_t*)mxCalloc(h->ndim, sizeof(int64_t));
    if ((rc = unpackSizes(h->dims, h->ndim)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking dims\n", rc);
    if ((rc = upkInt(&h->sparseFlag)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking sparseFlag.\n", rc);
    if (h->classId == mxSTRUCT_CLASS) {
        if ((rc = upkInt(&h->nfields)) < 0)
            return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking nfields.\n", rc);
        if (h->nfields < 0 || (int64_t)h->nfields * 5 > messageBytes)  // a name takes 5 bytes at least
            return refuse("nfields out of range");
        h->names = (char**)mxCalloc(h->nfields ? h->nfields : 1, sizeof(char*));
        char* buffers = (char*)mxCalloc(h->nfields ? h->nfields : 1, FIELD_NAME_BUFFER);
        for (int j = 0; j < h->nfields; j++) {
            h->names[j] = buffers + (size_t)j * FIELD_NAME_BUFFER;
            rc = unpackString(h->names[j], FIELD_NAME_BUFFER);
            if (rc == GATEWAY_FAILED)
                return refuse("field name longer than 64 characters");
            if (rc < 0)
                return fail("pvmeupkmatHeadRest(): pvm_upkstr() failed while unpacking field_names.\n", rc);
        }
    }
    if (h->sparseFlag == 1 && (rc = upkInt(&h->nzmax)) < 0)
        return fail("pvmeupkmatHeadRest(): pvm_upkint() failed while unpacking nzmax.\n", rc);
    return 0;
}

// Everything a header promises, against the format, this host and the
// message's size. The refusal, or null when the block can be made.
static const char* checkHeader(BlockHeader* h)
{
    int classId = h->classId;
    if (hasElementData(classId) && !hostCanCreateNumeric(classId))
        return "class id not allowed without an object image";
    if (h->complexFlag && classId != mxLOGICAL_CLASS && classId != mxCHAR_CLASS && !hostCanHoldComplex(classId))
        return "complex data of a class this host holds only as real";
    for (int i = 0; i < h->ndim; i++)
        if (h->dims[i] < 0 || h->dims[i] > INT_MAX)
            return "dims out of range";
    if (h->nfields > 0 && hasDuplicate(h->names, h->nfields))
        return "field name given twice";
    if (h->sparseFlag == 1) {
        if (h->ndim != 2 || (classId != mxDOUBLE_CLASS && classId != mxLOGICAL_CLASS))
            return "sparse block of a class or shape that cannot be sparse";
        const WireElement* w = wireElement(classId);
        int64_t slotBytes = 8 + (int64_t)w->wireSize * (h->complexFlag ? 2 : 1);
        if (h->nzmax < 0 || h->nzmax * slotBytes > messageBytes || (h->dims[1] + 1) * 4 > messageBytes)
            return "nzmax out of range";
        h->elements = h->nzmax;
        return nullptr;
    }
    int64_t n = elementCount(h->dims, h->ndim);
    if (n < 0)
        return "array of 2^31 elements or more";
    int64_t least;  // the fewest bytes one element takes in the message
    if (classId == mxCELL_CLASS)
        least = 12;
    else if (classId == mxSTRUCT_CLASS)
        least = 12 * (int64_t)h->nfields;
    else
        least = (int64_t)wireElement(classId)->wireSize * (h->complexFlag ? 2 : 1);
    if (n * least > messageBytes)
        return "dims larger than the message";
    h->elements = n;
    return nullptr;
}

// Every element of the array made here is written by the data step, or the
// array is dropped: real ones need no zero fill.
static mxArray* createNumeric(int ndim, const mwSize* dims, int classId, int complexFlag, bool nested)
{
    if (!complexFlag || classId == mxLOGICAL_CLASS || classId == mxCHAR_CLASS)
        return hostCreateFullArray(ndim, dims, classId, nested);
    return mxCreateNumericArray(ndim, dims, (mxClassID)classId, mxCOMPLEX);
}

static int createArray(const BlockHeader* h, mxArray** result, int depth)
{
    const mwSize* sizes = (const mwSize*)h->dims;  // 64-bit sizes, checked
    mxArray* created;
    const char* failedLine;
    if (h->sparseFlag == 1 && h->classId == mxLOGICAL_CLASS) {
        created = mxCreateSparseLogicalMatrix(sizes[0], sizes[1], h->nzmax);
        failedLine = "pvmeupkmatHeadRest(): Create Sparse Logical failed.\n";
    } else if (h->sparseFlag == 1) {
        created = mxCreateSparse(sizes[0], sizes[1], h->nzmax, h->complexFlag ? mxCOMPLEX : mxREAL);
        failedLine = "pvmeupkmatHeadRest(): mxCreateSparse() failed.\n";
    } else if (h->classId == mxCELL_CLASS) {
        created = mxCreateCellArray(h->ndim, sizes);
        failedLine = "pvmeupkmatHeadRest(): mxCreateCellArray() failed.\n";
    } else if (h->classId == mxSTRUCT_CLASS) {
        created = mxCreateStructArray(h->ndim, sizes, h->nfields, (const char**)h->names);
        failedLine = "pvmeupkmatHeadRest(): Creation of struct Array failed.\n";
    } else {
        created = createNumeric(h->ndim, sizes, h->classId, h->complexFlag, depth > 0);
        failedLine = "pvmeupkmatHeadRest(): mxCreateNumericArray() failed.\n";
    }
    if (!created)
        return fail(failedLine, GATEWAY_FAILED);
    *result = created;
    return 0;
}

// Read, check, create: nothing is made from a header before all of it is checked.
static int pvmeupkmatHeadRest(mxArray** result, BlockHeader* h, int depth)
{
    int rc = readHeader(h);
    if (rc != 0)
        return rc;
    if (h->classId == CLASS_NONE) {
        *result = nullptr;
        return 0;
    }
    // Images count in the nesting too: each one can hold further blocks.
    if (depth > MAX_NESTING)
        return refuse("arrays nested too deep");
    if (h->fileFlag != 0)
        return pvmeupkfile(result, messageBytes, MAX_NESTING - depth);
    const char* refusal = checkHeader(h);
    if (refusal)
        return refuse(refusal);
    return createArray(h, result, depth);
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

static int pvmeupkmatIrJc(mxArray* result, int columns, int nzmax)
{
    int rc;
    if ((rc = unpackSizes((int64_t*)mxGetIr(result), nzmax)) < 0)
        return fail("pvmeupkmatIrJc(): pvm_upkint() failed while unpacking ir[].\n", rc);
    if ((rc = unpackSizes((int64_t*)mxGetJc(result), (int64_t)columns + 1)) < 0)
        return fail("pvmeupkmatIrJc(): pvm_upkint() failed while unpacking jc[].\n", rc);
    if (!validSparse(result, columns, nzmax))
        return fail("pvmeupkmatIrJc(): row or column indices out of order or range.\n", GATEWAY_FAILED);
    return 0;
}

static int pvmeupkmatPrPi(mxArray* result, int count)
{
    int classId = hostClassId(result);
    const WireElement* w = wireElement(classId);
    if (!w)
        return 0;
    int rc;
    if (classId == mxCHAR_CLASS) {
        uint16_t local[LOCAL_UNITS];
        uint16_t* units = count <= LOCAL_UNITS ? local : (uint16_t*)malloc((size_t)count * sizeof(uint16_t));
        if (!units)
            return fail("pvmeupkmatPrPi(): no memory for the characters.\n", GATEWAY_FAILED);
        rc = w->unpack(units, count);
        bool held = rc >= 0 && hostUnitsToChars(units, result, count);
        if (units != local)
            free(units);
        if (rc < 0)
            return fail(w->unpackRealFailed, rc);
        if (!held)
            return fail("pvmeupkmatPrPi(): character codes above 255, which this host's characters cannot hold.\n",
                        GATEWAY_FAILED);
        return 0;
    }
    void* real = classId == mxDOUBLE_CLASS ? (void*)mxGetPr(result) : mxGetData(result);
    if ((rc = w->unpack(real, count)) < 0)
        return fail(w->unpackRealFailed, rc);
    if (mxIsComplex(result) && classId >= mxDOUBLE_CLASS) {
        void* imag = classId == mxDOUBLE_CLASS ? (void*)mxGetPi(result) : mxGetImagData(result);
        if ((rc = w->unpack(imag, count)) < 0)
            return fail(w->unpackImagFailed, rc);
    }
    return 0;
}

static int pvmeupkrecall(mxArray** result, char** name, int depth, char* localName = nullptr);

static int pvmeupkarrayData(mxArray* result, const BlockHeader* h, int depth)
{
    int n = (int)h->elements;
    bool isStruct = h->classId == mxSTRUCT_CLASS;
    int f = isStruct ? h->nfields : 1;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < f; j++) {
            mxArray* element = nullptr;
            char local[LOCAL_NAME];  // an element's name is read and dropped
            char* name = nullptr;
            int rc = pvmeupkrecall(&element, &name, depth + 1, local);
            if (name && name != local)
                mxFree(name);
            if (rc != 0) {
                if (element)
                    mxDestroyArray(element);
                return fail("pvmeupkarrayData(): pvmeupkrecall() failed.\n", rc);
            }
            if (isStruct) {
                mxArray* old = mxGetFieldByNumber(result, i, j);
                if (old)
                    mxDestroyArray(old);
                mxSetFieldByNumber(result, i, j, element);
            } else {
                mxSetCell(result, i, element);
            }
        }
    }
    return 0;
}

// The counts come from the header read from the message, never from the host
// array (Octave gives a sparse array of capacity 0 one slot). After an image
// nothing more belongs to the block, whatever the image held.
static int pvmeupkmatData(mxArray* result, const BlockHeader* h, int depth)
{
    if (!result || h->fileFlag != 0)
        return 0;
    int rc;
    if (h->sparseFlag == 1) {
        if ((rc = pvmeupkmatIrJc(result, (int)h->dims[1], h->nzmax)) != 0)
            return fail("pvmeupkmatData(): pvmeupkmatIrJc() failed.\n", rc);
    }
    if (!hasElementData(h->classId)) {
        if ((rc = pvmeupkarrayData(result, h, depth)) != 0)
            return fail("pvmeupkmatData(): pvmeupkarrayData() failed.\n", rc);
    } else if ((rc = pvmeupkmatPrPi(result, (int)h->elements)) != 0) {
        return fail("pvmeupkmatData(): pvmeupkmatPrPi() failed.\n", rc);
    }
    return 0;
}

// The name part; the buffer (Name_Length bytes and a terminator) goes to the
// caller: `local` when it is given and the name fits, else the host's allocator.
static int pvmeupkmatHeadName(char** name, char* local = nullptr)
{
    int length;
    int rc = upkInt(&length);
    if (rc < 0) {
        mexPrintf("pvmeupkmatHeadName(): pvm_upkint() failed while unpacking Name_Length.\n");
        return rc;
    }
    if (length < 1 || length > messageBytes) {
        mexPrintf("pvmeupkmatHeadName(): Name_Length out of range.\n");
        return GATEWAY_FAILED;
    }
    bool small = local && length < LOCAL_NAME;
    char* buffer = small ? local : (char*)mxCalloc((size_t)length + 1, 1);
    if ((rc = pvm_upkbyte(buffer, length, 1)) < 0) {
        mexPrintf("pvmeupkmatHeadName(): pvm_upkbyte() failed while unpacking Name.\n");
        if (!small)
            mxFree(buffer);
        return rc;
    }
    buffer[length] = '\0';
    *name = buffer;
    return 0;
}

static void cleanUp(mxArray** result)
{
    if (*result)
        mxDestroyArray(*result);
    *result = mxCreateDoubleMatrix(0, 0, mxREAL);
}

// Header and data of a block whose name part has been read.
static int unpackRest(mxArray** result, int depth, const char* headFailed, const char* dataFailed)
{
    BlockHeader header;
    int rc = pvmeupkmatHeadRest(result, &header, depth);
    if (rc != 0) {
        mexPrintf("%s", headFailed);
        cleanUp(result);
        return rc;
    }
    if ((rc = pvmeupkmatData(*result, &header, depth)) != 0) {
        mexPrintf("%s", dataFailed);
        cleanUp(result);
        return rc;
    }
    return 0;
}

static int pvmeupkrecall(mxArray** result, char** name, int depth, char* localName)
{
    int rc = pvmeupkmatHeadName(name, localName);
    if (rc != 0)
        return fail("pvmeupkrecall(): pvmeupkmatHeadName() failed.\n", rc);
    return unpackRest(result, depth, "pvmeupkrecall(): pvmeupkmatHeadRest() failed.\n",
                      "pvme_upkmat(): pvmeupkmatData() failed.\n");
}

int pvme_upkarray(mxArray** result, char** name)
{
    startMessage();
    int rc = pvmeupkrecall(result, name, 0);
    if (rc != 0) {
        mexPrintf("pvme_upkarray(): pvmeupkrecall() failed.\n");
        if (!*result)  // a name that failed leaves nothing made
            *result = mxCreateDoubleMatrix(0, 0, mxREAL);
    }
    return rc;
}

int pvme_upkarrayName(char** name)
{
    startMessage();
    int rc = pvmeupkmatHeadName(name);
    if (rc != 0)
        mexPrintf("pvme_upkarrayName(): pvmeupkmatHeadName() failed.\n");
    return rc;
}

int pvme_upkarray_rest(mxArray** result)
{
    startMessage();
    return unpackRest(result, 0, "pvme_upkarray_rest(): pvmeupkmatHeadRest() failed.\n",
                      "pvme_upkarray_rest(): pvmeupkmatData() failed.\n");
}

VEXA_OP(vexae_upkarray)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    mxArray* status = makeScalar(plhs, 2, 0);
    char* name = nullptr;
    setScalar(status, pvme_upkarray(&plhs[0], &name));
    plhs[1] = mxCreateString(name ? name : "");
    if (!plhs[1])
        mexErrMsgTxt("vexae_upkarray(): mxCreateString() failed.\n");
    if (name)
        mxFree(name);
}

VEXA_OP(vexae_upkarray_name)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    mxArray* status = makeScalar(plhs, 1, 0);
    char* name = nullptr;
    setScalar(status, pvme_upkarrayName(&name));
    plhs[0] = mxCreateString(name ? name : "");
    if (!plhs[0])
        mexErrMsgTxt("vexae_upkarray_name(): mxCreateString() failed.\n");
    if (name)
        mxFree(name);
}

VEXA_OP(vexae_upkarray_rest)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    mxArray* status = makeScalar(plhs, 1, 0);
    setScalar(status, pvme_upkarray_rest(&plhs[0]));
}
