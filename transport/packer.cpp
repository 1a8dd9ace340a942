// The array packer: one host array, of any class and nesting, as one array block.
#include "gateway/args.h"
#include "gateway/host.h"
#include "gateway/operations.h"
#include "operations/send_buffer.h"
#include "transport/array_block.h"
#include <pvm3.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Packs a host array depth first into the PVM send buffer. Each block is a name, a header and then
// data; cells and structs have further blocks as their data, which is why this function is
// declared ahead of the code that calls it back. The order of items is the wire format and has to
// match what the unpacker reads. A nonzero status stops the packing at once and is handed up
// unchanged, while each level prints its own line, so the output reads as a trace from the
// innermost failure outwards.
static int pvme_pkmat(const mxArray* array, const char* name, int depth);

static int pkIntItem(const void* p, int n, int s) { return pvm_pkint((int*)p, n, s); }
static int pkByteItem(const void* p, int n, int s) { return pvm_pkbyte((char*)p, n, s); }
static int pkDoubleItem(const void* p, int n, int s) { return pvm_pkdouble((double*)p, n, s); }

static int packInt(int value)
{
    return packItem(pkIntItem, &value, 1, 1, sizeof value);
}

// Sizes and indices are 64-bit in the host: sent as 8-byte words, bits unchanged.
static int packWords(const void* words, size_t count)
{
    // The narrowing of count holds because uncarried() has already limited nzmax and the column
    // count to what an int can take.
    return packItem(pkDoubleItem, words, (int)count, 1, 8);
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
    // addInt() does not check for room. The longest run is five ints (LongType, ClassId, FileFlag,
    // ComplexFlag, ndim); a header with more items needs this size checked again.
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
    // Emptying the run lets the caller go on filling it after the dims, and makes the next
    // addInt() record a new first line.
    run->count = 0;
    if (n == 0)
        return 0;
    int rc = packItem(pkIntItem, run->values, n, 1, sizeof(int));
    return rc < 0 ? fail(run->firstLine, rc) : 0;
}

static int pvmepkmatHeadRest(const mxArray* array)
{
    int rc;
    IntRun run = {};
    // Tells the receiver how wide the dims and sparse indices are, so it has to come before any of
    // them.
    addInt(&run, LONG_TYPE_SENT, "pvmepkmatHeadRest(): pvm_pkint() failed while packing LongType\n");
    // An unset cell or field arrives here as null: its header ends after the class id, and the
    // unpacker gives back a null element.
    if (!array) {
        addInt(&run, CLASS_NONE, "pvmepkmatHeadRest(): pvm_pkint() failed while packing ClassId.\n");
        return packRun(&run);
    }
    int classId = hostClassId(array);
    addInt(&run, classId, "pvmepkmatHeadRest(): pvm_pkint() failed while packing ClassId.\n");
    // Classes from HOST_CLASS_FUNCTION upwards have no element format here and go as a file image.
    // The collected ints must be packed first, since the image's own items follow the flag
    // directly.
    int fileFlag = classId >= HOST_CLASS_FUNCTION ? 1 : 0;
    addInt(&run, fileFlag, "pvmepkmatHeadRest(): pvm_pkint() failed while packing FileFlag.\n");
    if (fileFlag)
        return (rc = packRun(&run)) < 0 ? rc : pvmepkfileChecked(array);

    bool isStruct = mxIsStruct(array), isCell = mxIsCell(array);
    // The unpacker expects no complex flag for cells and structs, so sending one would shift every
    // later item.
    if (!isStruct && !isCell)
        addInt(&run, mxIsComplex(array) ? 1 : 0, "pvmepkmatHeadRest(): pvm_pkint() failed while packing ComplexFlag.\n");
    int ndim = (int)mxGetNumberOfDimensions(array);
    addInt(&run, ndim, "pvmepkmatHeadRest(): pvm_pkint() failed while packing ndim.\n");
    // The dims are 8-byte words and cannot join a run of ints, so what has been collected goes out
    // before them.
    if ((rc = packRun(&run)) < 0)
        return rc;
    if ((rc = packWords(mxGetDimensions(array), ndim)) < 0)
        return fail("pvmepkmatHeadRest(): pvm_pkint() failed while packing dims.\n", rc);
    if (mxIsSparse(array)) {
        addInt(&run, 1, "pvmepkmatHeadRest(): pvm_pkint() failed while packing sparseFlag.\n");
        addInt(&run, (int)mxGetNzmax(array), "pvmepkmatHeadRest(): pvm_pkint() failed while packing nzmax.\n");
    } else {
        addInt(&run, 0, "pvmepkmatHeadRest(): pvm_pkint() failed while packing sparseFlag.\n");
    }
    if (isStruct)
        addInt(&run, mxGetNumberOfFields(array), "pvmepkmatHeadRest(): pvm_pkint() failed while packing nfields.\n");
    if ((rc = packRun(&run)) < 0)
        return rc;
    if (isStruct) {
        int nfields = mxGetNumberOfFields(array);
        for (int j = 0; j < nfields; j++) {
            const char* field = mxGetFieldNameByNumber(array, j);
            if ((rc = packStringItem(field)) < 0)
                return fail("pvmepkmatHeadRest(): pvm_pkstr() failed while packing field_names.\n", rc);
        }
    }
    return 0;
}

// Sends all nzmax row slots, used or not, and one column offset more than there are columns: 3
// columns give 4 offsets, the last being the end of the third column.
static int pvmepkmatIrJc(const mxArray* array, int columns, int nzmax)
{
    int rc;
    if ((rc = packWords(mxGetIr(array), nzmax)) < 0)
        return fail("pvmepkmatIrJc(): pvm_pkint() failed while packing ir[].\n", rc);
    if ((rc = packWords(mxGetJc(array), (size_t)columns + 1)) < 0)
        return fail("pvmepkmatIrJc(): pvm_pkint() failed while packing jc[].\n", rc);
    return 0;
}

// Char data are one byte per character in this host and 16-bit code units on the wire.
// Small ones on the stack: the host's allocator tracks every block until the call ends.
static int packChars(const mxArray* array, const WireElement* w, int count)
{
    enum { LOCAL_UNITS = 256 };
    uint16_t local[LOCAL_UNITS];
    // Up to 256 characters use the stack array; longer text takes a heap block, which is released
    // below whether or not packing succeeded.
    uint16_t* units = count <= LOCAL_UNITS ? local : (uint16_t*)malloc((size_t)count * sizeof(uint16_t));
    if (!units)
        return GATEWAY_FAILED;
    hostCharsToUnits(array, units, count);
    int rc = packItem(w->pack, units, count, 1, 2);
    if (units != local)
        free(units);
    return rc;
}

static int pvmepkmatPrPi(const mxArray* array, int count)
{
    int classId = hostClassId(array);
    // A class without a wire element has no data items, which counts as success.
    const WireElement* w = wireElement(classId);
    if (!w)
        return 0;
    int rc;
    if (classId == mxCHAR_CLASS) {
        if ((rc = packChars(array, w, count)) < 0)
            return fail(w->packRealFailed, rc);
        return 0;
    }
    const void* real = classId == mxDOUBLE_CLASS ? (const void*)mxGetPr(array) : mxGetData(array);
    if ((rc = packArrayData(w->pack, array, real, count, w->hostSize)) < 0)
        return fail(w->packRealFailed, rc);
    // Logical and char ids lie below mxDOUBLE_CLASS, so they never send an imaginary part. For the
    // others it follows as a second full run after all the real values, not interleaved.
    if (mxIsComplex(array) && classId >= mxDOUBLE_CLASS) {
        const void* imag = classId == mxDOUBLE_CLASS ? (const void*)mxGetPi(array) : mxGetImagData(array);
        if ((rc = packItem(w->pack, imag, count, 1, w->hostSize)) < 0)
            return w->packImagFailed ? fail(w->packImagFailed, rc) : rc;
    }
    return 0;
}

// Walks element by element and, within an element, field by field: two struct elements with fields
// a and b go out as a, b of the first, then a, b of the second. A cell array is treated as having
// one field. The unpacker stores by position, so the order must stay the same on both sides.
static int pvmepkarrayData(const mxArray* array, int depth)
{
    int n = (int)mxGetNumberOfElements(array);
    bool isStruct = mxIsStruct(array);
    int f = isStruct ? mxGetNumberOfFields(array) : 1;
    for (int i = 0; i < n; i++) {
        for (int j = 0; j < f; j++) {
            const mxArray* element = isStruct ? mxGetFieldByNumber(array, i, j) : mxGetCell(array, i);
            // Elements carry an empty name, which still takes a length of 1 and the terminator
            // byte.
            int rc = pvme_pkmat(element, "", depth + 1);
            if (rc != 0)
                return fail("pvmepkarrayData(): pvmepkrecall() failed.\n", rc);
        }
    }
    return 0;
}

static int pvmepkmatData(const mxArray* array, int depth)
{
    // For these the header step has already sent everything there is.
    if (!array || hostClassId(array) >= HOST_CLASS_FUNCTION)
        return 0;
    int rc;
    if (mxIsStruct(array) || mxIsCell(array)) {
        if ((rc = pvmepkarrayData(array, depth)) != 0)
            return fail("pvme_pkmat(): pvmepkarrayData() failed.\n", rc);
        return 0;
    }
    size_t count;
    if (mxIsSparse(array)) {
        // The count has to be the nzmax given in the header, not rows times columns, because the
        // receiver takes its number of values from there.
        count = mxGetNzmax(array);
        if ((rc = pvmepkmatIrJc(array, (int)mxGetN(array), (int)count)) != 0)
            return fail("pvmepkmatData(): pvmepkmatIrJc() failed\n", rc);
    } else {
        count = mxGetNumberOfElements(array);
    }
    if ((rc = pvmepkmatPrPi(array, (int)count)) != 0)
        return fail("pvmepkmatData(): pvmepkmatPrPi() failed\n", rc);
    return 0;
}

// What the format cannot carry is refused before anything of the block is packed.
static const char* uncarried(const mxArray* array, int depth)
{
    // Tested before the null check, so an empty slot counts as a level too; this is also what
    // bounds the recursion.
    if (depth > MAX_NESTING)
        return "pvme_pkmat(): arrays nested more than 256 levels deep cannot be sent.\n";
    if (!array)
        return nullptr;
    if (mxGetNumberOfElements(array) > (size_t)INT_MAX)
        return "pvme_pkmat(): arrays of 2^31 elements or more cannot be sent.\n";
    // The column limit is one tighter than the slot limit, since columns + 1 offsets must still
    // fit an int.
    if (mxIsSparse(array) && ((size_t)mxGetNzmax(array) > (size_t)INT_MAX || (size_t)mxGetN(array) >= (size_t)INT_MAX))
        return "pvme_pkmat(): sparse arrays of 2^31 slots or columns cannot be sent.\n";
    return nullptr;
}

static int pvme_pkmat(const mxArray* array, const char* name, int depth)
{
    // For a nested element the enclosing blocks are already partly in the send buffer when this
    // refuses, so the caller must treat the whole array as failed.
    const char* refusal = uncarried(array, depth);
    if (refusal)
        return fail(refusal, GATEWAY_FAILED);
    // The terminator is counted and sent: "abc" gives a length of 4. The unpacker refuses lengths
    // below 1.
    int nameLength = (int)strlen(name) + 1;
    int rc = packInt(nameLength);
    if (rc < 0)
        mexPrintf("pvmepkmatHeadName(): pvm_pkint() failed while packing Name_Length.\n");
    else if ((rc = packItem(pkByteItem, name, nameLength, 1, 1)) < 0)
        mexPrintf("pvmepkmatHeadName(): pvm_pkbyte() failed while packing Name.\n");
    if (rc < 0)
        return fail("pvme_pkmat(): pvmepkmatHeadName() failed.\n", rc);
    if ((rc = pvmepkmatHeadRest(array)) != 0)
        return fail("pvme_pkmat(): pvmepkmatHeadRest() failed.\n", rc);
    if ((rc = pvmepkmatData(array, depth)) != 0)
        return fail("pvme_pkmat(): pvmepkmatData() failed.\n", rc);
    return 0;
}

int pvme_pkarray(const mxArray* array, const char* name)
{
    // Only the outermost array is turned away for having no class; inside a cell or struct, a null
    // element is legal and gets a short header.
    if (hostClassId(array) == CLASS_NONE) {
        mexPrintf("pvme_pkarray: %s", mxGetClassName(array));
        return GATEWAY_FAILED;
    }
    int rc = pvme_pkmat(array, name, 0);
    if (rc != 0)
        return fail("pvme_pkarray(): pvmepkrecall() failed.\n", rc);
    return 0;
}

VEXA_OP(vexae_pkarray)
{
    (void)nlhs; (void)nrhs;
    char* name = argString(prhs[1], "vexae_pkarray(): mat_name must be single string\n",
                           "vexae_pkarray(): mxGetString() failed.\n");
    mxArray* status = makeScalar(plhs, 0, 0);
    // A failed pack reaches the script as the value of the status output, next to the lines
    // already printed.
    setScalar(status, pvme_pkarray(prhs[0], name));
}
