// Typed pack and unpack: numeric vectors as doubles, ints or floats, and strings.
#include "host/args.h"
#include "host/host.h"
#include "host/operation.h"
#include "operations/session.h"
#include "wire/send_buffer.h"
#include "wire/message_size.h"
#include "host/array_access.h"
#include <pvm3.h>
#include <climits>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

enum { STRING_LIMIT = 8192 };

// One row per packed type: the name used in messages, the element size and the
// library's pack and unpack calls.
struct PackedType {
    int packCode;           // 700
    const char* name;       // "vexa_pkdouble"
    int unpackCode;         // 703
    const char* unpackName; // prefix of the unpack refusals
    mxClassID ownClasses[2];  // classes whose data already is the packed type
    size_t size;
    ItemType item;  // the library's pack call, through the send buffer's owner
    int (*unpack)(void*, int, int);
};

static int upkDouble(void* p, int n, int s) { return pvm_upkdouble((double*)p, n, s); }
static int upkInt(void* p, int n, int s) { return pvm_upkint((int*)p, n, s); }
static int upkFloat(void* p, int n, int s) { return pvm_upkfloat((float*)p, n, s); }

static const PackedType asDouble = { 700, "vexa_pkdouble", 703, "vexa_upkdouble", { mxDOUBLE_CLASS, mxDOUBLE_CLASS },
                                     sizeof(double), ITEM_DOUBLE, upkDouble };
static const PackedType asInt = { 702, "vexa_pkint", 705, "vexa_upkint", { mxINT32_CLASS, mxUINT32_CLASS },
                                  sizeof(int), ITEM_INT, upkInt };
// The float unpack refusals carry the int texts.
static const PackedType asFloat = { 710, "vexa_pkfloat", 711, "vexa_upkint", { mxSINGLE_CLASS, mxSINGLE_CLASS },
                                    sizeof(float), ITEM_FLOAT, upkFloat };

// A double beyond a float's range becomes the infinity of its sign (the
// conversion itself is undefined there); NaN stays NaN.
static float toFloat(double v)
{
    if (v > FLT_MAX)
        return INFINITY;
    if (v < -FLT_MAX)
        return -INFINITY;
    return (float)v;
}

// Element conversion, by source class, into the packed type.
template <typename T>
static void convertElements(const PackedType* type, const T* src, size_t n, void* block)
{
    if (type == &asDouble) {
        double* d = (double*)block;
        for (size_t i = 0; i < n; i++)
            d[i] = (double)src[i];
    } else if (type == &asFloat) {
        float* f = (float*)block;
        for (size_t i = 0; i < n; i++)
            f[i] = toFloat((double)src[i]);
    } else {
        int* d = (int*)block;
        for (size_t i = 0; i < n; i++) {
            if constexpr (std::is_floating_point<T>::value)
                d[i] = scalarToInt((double)src[i]);
            else
                d[i] = (int32_t)(uint32_t)(uint64_t)src[i];  // low 32 bits
        }
    }
}

static void convertArray(const PackedType* type, const mxArray* a, size_t n, void* block)
{
    const void* src = mxGetData(a);
    switch (mxGetClassID(a)) {
    case mxDOUBLE_CLASS: convertElements(type, (const double*)src, n, block); break;
    case mxSINGLE_CLASS: convertElements(type, (const float*)src, n, block); break;
    case mxINT8_CLASS: convertElements(type, (const int8_t*)src, n, block); break;
    case mxUINT8_CLASS: convertElements(type, (const uint8_t*)src, n, block); break;
    case mxINT16_CLASS: convertElements(type, (const int16_t*)src, n, block); break;
    case mxUINT16_CLASS: convertElements(type, (const uint16_t*)src, n, block); break;
    case mxINT32_CLASS: convertElements(type, (const int32_t*)src, n, block); break;
    case mxUINT32_CLASS: convertElements(type, (const uint32_t*)src, n, block); break;
    case mxINT64_CLASS: convertElements(type, (const int64_t*)src, n, block); break;
    case mxUINT64_CLASS: convertElements(type, (const uint64_t*)src, n, block); break;
    default: break;
    }
}

static void refuse(mxArray* status, const char* who, const char* what)
{
    mexPrintf("%s: %s\n", who, what);
    setScalar(status, PvmBadParam);
}

static void numericPack(mxArray* plhs[], const mxArray* prhs[], const PackedType* type)
{
    const mxArray* a = prhs[0];
    int classId = (int)mxGetClassID(a);
    size_t n = mxGetNumberOfElements(a);
    int nitem = argInt(prhs[1]);
    int stride = argInt(prhs[2]);
    mxArray* status = makeScalar(plhs, 0, 0);

    int64_t span = (int64_t)stride * ((int64_t)nitem - 1) + 1;
    if ((int64_t)n < span) {
        refuse(status, type->name, "not enough data values in input array");
        return;
    }
    // A negative stride would select elements before the first one.
    if (stride < 0 && nitem >= 2) {
        printArgument(type->packCode, 4, "stride", "0 or more where nitem is 2 or more");
        setScalar(status, PvmBadParam);
        return;
    }
    char msg[120];
    if (classId < mxDOUBLE_CLASS || classId > mxUINT64_CLASS) {
        snprintf(msg, sizeof msg, "%s: non numeric input array\n", type->name);
        failCall(nullptr, msg);
    }
    // Sparse storage holds only the nonzeros: the element count would overstate it.
    if (mxIsSparse(a))
        failArgument(type->packCode, 2, "values", "a full array, not sparse: use full()");
    if (n > (size_t)INT_MAX)
        failArgument(type->packCode, 2, "values", "an array of fewer than 2^31 elements");

    bool ownData = classId == type->ownClasses[0] || classId == type->ownClasses[1];
    void* temp = nullptr;
    const void* block = mxGetData(a);
    if (!ownData) {
        temp = mxCalloc(n ? n : 1, type->size);
        convertArray(type, a, n, temp);
        block = temp;
    }
    bool fromArray = !temp && stride == 1;
    setScalar(status, fromArray ? packArrayData(type->item, publishedReader.hold, a, block, nitem)
                                : packItem(type->item, block, nitem, stride));
    if (temp)
        mxFree(temp);
}

VEXA_OP(vexa_pkdouble) { UNUSED_ARGS; numericPack(plhs, prhs, &asDouble); }
VEXA_OP(vexa_pkint) { UNUSED_ARGS; numericPack(plhs, prhs, &asInt); }
VEXA_OP(vexa_pkfloat) { UNUSED_ARGS; numericPack(plhs, prhs, &asFloat); }

// The unpack refusals; true when nitem and stride are usable.
static bool checkSelection(mxArray* status, const PackedType* type, int nitem, int stride, bool strideFirst)
{
    const char* bad = nullptr;
    if (strideFirst) {
        if (stride <= 0) bad = "stride needs to be positive";
        else if (nitem <= 0) bad = "nitem needs to be positive";
    } else {
        if (nitem <= 0) bad = "nitem needs to be positive";
        else if (stride <= 0) bad = "stride needs to be positive";
    }
    if (bad) {
        refuse(status, type->unpackName, bad);
        return false;
    }
    if ((int64_t)stride * ((int64_t)nitem - 1) + 1 > INT_MAX) {
        printArgument(type->unpackCode, 3, "stride", "small enough that the nitem items span fewer than 2^31 elements");
        setScalar(status, PvmBadParam);
        return false;
    }
    return true;
}

VEXA_OP(vexa_upkdouble)
{
    UNUSED_ARGS;
    int nitem = argInt(prhs[0]);
    int stride = argInt(prhs[1]);
    mxArray* status = makeScalar(plhs, 0, 0);
    if (!checkSelection(status, &asDouble, nitem, stride, true))
        return;
    size_t span = (size_t)stride * (size_t)(nitem - 1) + 1;
    // Items one after another fill the whole column: no zero fill first,
    // unless the library stops short.
    mwSize dims[2] = { (mwSize)span, 1 };
    plhs[1] = stride == 1 ? hostCreateFullArray(2, dims, mxDOUBLE_CLASS, false) : nullptr;
    if (!plhs[1])
        plhs[1] = mxCreateDoubleMatrix(span, 1, mxREAL);
    receiveBufferRead(&session->receive);
    int rc = pvm_upkdouble(mxGetPr(plhs[1]), nitem, stride);
    if (rc < 0 && stride == 1)
        memset(mxGetPr(plhs[1]), 0, span * sizeof(double));
    setScalar(status, rc);
}

static void numericUnpack(Session* session, mxArray* plhs[], const mxArray* prhs[], const PackedType* type)
{
    mxArray* status = makeScalar(plhs, 0, 0);
    int nitem = argInt(prhs[0]);
    int stride = nitem > 0 ? argInt(prhs[1]) : 0;
    if (!checkSelection(status, type, nitem, stride, false))
        return;
    size_t span = (size_t)stride * (size_t)(nitem - 1) + 1;
    plhs[1] = mxCreateDoubleMatrix(span, 1, mxREAL);
    void* block = mxCalloc(span, type->size);
    if (!block)
        failCall(nullptr, "vexa_upkint: mxCalloc failed");
    receiveBufferRead(&session->receive);
    setScalar(status, type->unpack(block, nitem, stride));
    double* column = mxGetPr(plhs[1]);
    if (type == &asInt)
        for (size_t i = 0; i < span; i++)
            column[i] = ((const int*)block)[i];
    else
        for (size_t i = 0; i < span; i++)
            column[i] = ((const float*)block)[i];
    mxFree(block);
}

VEXA_OP(vexa_upkint) { UNUSED_ARGS; numericUnpack(session, plhs, prhs, &asInt); }
VEXA_OP(vexa_upkfloat) { UNUSED_ARGS; numericUnpack(session, plhs, prhs, &asFloat); }

VEXA_OP(vexa_pkstr)
{
    UNUSED_ARGS;
    const mxArray* a = prhs[0];
    if (mxGetM(a) > 1)
        failCall(nullptr, "vexa_pkstr: only single string allowed\n");
    if (mxGetNumberOfElements(a) > STRING_LIMIT) {
        mexPrintf("vexa_pkstr: strings must be less than %d chars\n", STRING_LIMIT);
        failCall(nullptr, "terminating\n");
    }
    char* text = argString(a, nullptr, nullptr);
    mxArray* status = makeScalar(plhs, 0, 0);
    setScalar(status, packStringItem(text));
    mxFree(text);
}

// The library packs a string as its length (terminator included) and then its
// bytes, so the length is read first and the buffer grown to fit: a string of
// any length comes back whole, and nothing is written past the buffer.
VEXA_OP(vexa_upkstr)
{
    UNUSED_ARGS;
    mxArray* status = makeScalar(plhs, 0, 0);
    char local[STRING_LIMIT + 1];
    char* text = local;
    int length = 0;
    receiveBufferRead(&session->receive);
    int rc = pvm_upkint(&length, 1, 1);
    if (rc >= 0) {
        if (length <= 0 || length > receivedMessageBytes()) {
            rc = PvmBadMsg;
        } else {
            if (length > STRING_LIMIT)
                text = (char*)mxCalloc((size_t)length + 1, 1);
            rc = pvm_upkbyte(text, length, 1);
            text[length] = '\0';
        }
    }
    setScalar(status, rc);
    plhs[1] = mxCreateString(rc >= 0 ? text : "");
}
