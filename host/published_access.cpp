// The published MEX calls as the packer's reader and the unpacker's maker.
#include "host/host.h"
#include "host/array_access.h"

// Implements the reader and maker tables directly on mxArray, so a node, an opened container and a
// finished result are all the same pointer. That is why opening, finishing, adopting and handing
// over return their argument, and closing and releasing do nothing. Reading and placing share one
// element numbering, in which the fields of a structure's first element come before those of its
// second. A placed node belongs to its container, so only unplaced nodes and whole containers are
// destroyed.
static const mxArray* asArray(const void* node) { return (const mxArray*)node; }

static int readClassId(const void* node) { return hostClassId(asArray(node)); }
static size_t readElements(const void* node) { return mxGetNumberOfElements(asArray(node)); }
static int readNdim(const void* node) { return (int)mxGetNumberOfDimensions(asArray(node)); }

static void readDims(const void* node, int64_t* words)
{
    const mwSize* dims = mxGetDimensions(asArray(node));
    int n = readNdim(node);
    for (int i = 0; i < n; i++)
        words[i] = (int64_t)dims[i];
}

static void* openArray(const void* node) { return (void*)node; }

static int fieldCount(void* opened)
{
    return mxIsStruct(asArray(opened)) ? mxGetNumberOfFields(asArray(opened)) : 1;
}

static const char* fieldName(void* opened, int j) { return mxGetFieldNameByNumber(asArray(opened), j); }

static const void* element(void* opened, size_t k)
{
    const mxArray* a = asArray(opened);
    if (!mxIsStruct(a))
        return mxGetCell(a, k);
    // Fields vary fastest: in a structure with 3 fields, k = 7 is field 1 of element 2, both
    // counted from 0. The place function must split k the same way.
    size_t f = (size_t)mxGetNumberOfFields(a);
    return mxGetFieldByNumber(a, k / f, (int)(k % f));
}

static void closeArray(void*) {}

static const void* readData(const void* node)
{
    const mxArray* a = asArray(node);
    return mxGetClassID(a) == mxDOUBLE_CLASS ? (const void*)mxGetPr(a) : mxGetData(a);
}

static void* holdData(const void* node, const void* data) { return hostHoldData(asArray(node), data); }
static const void* asPublished(const void* node) { return node; }
static void releaseNothing(const void*) {}

const ArrayReader publishedReader = {
    readClassId, readElements, readNdim, readDims, openArray, fieldCount, fieldName,
    element, closeArray, readData, holdData, asPublished, releaseNothing,
};

static void* makeFull(int ndim, const int64_t* dims, int classId, bool nested, void** data)
{
    // The cast reads the 64-bit dims as mwSize in place, so both types must have the same width.
    // When no array could be made, `data` is left unset and null is returned.
    mxArray* a = hostCreateFullArray(ndim, (const mwSize*)dims, classId, nested);
    if (a)
        *data = classId == mxDOUBLE_CLASS ? (void*)mxGetPr(a) : mxGetData(a);
    return a;
}

static void* makeCell(int ndim, const int64_t* dims)
{
    return mxCreateCellArray(ndim, (const mwSize*)dims);
}

static void* makeStructure(int ndim, const int64_t* dims, int nfields, const char** names)
{
    return mxCreateStructArray(ndim, (const mwSize*)dims, nfields, names);
}

static void place(void* container, size_t k, void* node)
{
    mxArray* a = (mxArray*)container;
    if (!mxIsStruct(a)) {
        // The container takes the node over without a copy and frees it with itself, so the node
        // must not be destroyed separately afterwards.
        mxSetCell(a, k, (mxArray*)node);
        return;
    }
    size_t f = (size_t)mxGetNumberOfFields(a);
    mxSetFieldByNumber(a, k / f, (int)(k % f), (mxArray*)node);
}

static void* same(void* node) { return node; }

static void destroy(void* node)
{
    // Destroying a container also frees the elements already placed in it.
    if (node)
        mxDestroyArray((mxArray*)node);
}

const ArrayMaker publishedMaker = {
    makeFull, makeCell, makeStructure, place, same, same, destroy, destroy, same,
};
