// Input helpers shared by every operation.
#include "host/args.h"
#include <cmath>
#include <climits>
#include <cstdio>

// The fraction goes before the range is tested, so 2147483647.9 becomes 2147483647 and is
// accepted, while 2147483648 gives INT_MIN.
int scalarToInt(double value)
{
    double t = std::trunc(value);
    // Written as a negated "in range" because NaN fails every comparison and so lands here too.
    // The cast below is undefined for a value that int cannot hold.
    if (!(t >= -2147483648.0 && t <= 2147483647.0))
        return INT_MIN;
    return (int)t;
}

// Only numeric, logical and char data have a first element to read; anything
// else (cell, struct, handle, empty) would make the host's scalar read fail or
// give nothing, so it reads as 0, as an empty array does in MATLAB.
double argDouble(const mxArray* a)
{
    if (!a || mxGetNumberOfElements(a) == 0)
        return 0.0;
    if (!(mxIsNumeric(a) || mxIsLogical(a) || mxIsChar(a)))
        return 0.0;
    return mxGetScalar(a);
}

// The caller keeps i below the element count and passes full data, as neither is checked here.
// Classes outside the list, char among them, read as 0.
double elementAsDouble(const mxArray* a, size_t i)
{
    const void* d = mxGetData(a);
    switch (mxGetClassID(a)) {
    case mxDOUBLE_CLASS: return ((const double*)d)[i];
    case mxSINGLE_CLASS: return ((const float*)d)[i];
    case mxLOGICAL_CLASS: return ((const mxLogical*)d)[i] ? 1.0 : 0.0;
    case mxINT8_CLASS: return ((const int8_t*)d)[i];
    case mxUINT8_CLASS: return ((const uint8_t*)d)[i];
    case mxINT16_CLASS: return ((const int16_t*)d)[i];
    case mxUINT16_CLASS: return ((const uint16_t*)d)[i];
    case mxINT32_CLASS: return ((const int32_t*)d)[i];
    case mxUINT32_CLASS: return ((const uint32_t*)d)[i];
    // A double holds whole numbers exactly up to 2^53; larger 64-bit values are rounded.
    case mxINT64_CLASS: return (double)((const int64_t*)d)[i];
    case mxUINT64_CLASS: return (double)((const uint64_t*)d)[i];
    default: return 0.0;
    }
}

int argInt(const mxArray* a)
{
    return scalarToInt(argDouble(a));
}

// k counts from 0 while a row's status slot counts from 1, hence the "- 1" in mexFunction. The
// returned array is the one in the slot, so setScalar can change the result later, as pvme_unlink
// does.
mxArray* makeScalar(mxArray* plhs[], int k, double value)
{
    plhs[k] = mxCreateDoubleMatrix(1, 1, mxREAL);
    mxGetPr(plhs[k])[0] = value;
    return plhs[k];
}

void setScalar(mxArray* slot, double value)
{
    mxGetPr(slot)[0] = value;
}

char* argString(const mxArray* a, const char* rowsRefused, const char* notText)
{
    // The rows are tested before the class, so a numeric matrix of two rows gets this text even
    // when notText is given.
    if (rowsRefused && mxGetM(a) > 1)
        failCall(nullptr, rowsRefused);
    bool text = mxIsChar(a);
    if (!text && notText)
        failCall(nullptr, notText);
    // Input that is not text leaves n at 0, and the block is then one zero byte, the empty string.
    size_t n = text ? mxGetNumberOfElements(a) : 0;
    char* buffer = (char*)mxCalloc(n + 1, 1);
    if (n && mxGetString(a, buffer, n + 1) != 0)
        buffer[0] = '\0';
    return buffer;
}

int* argTidList(const mxArray* a, int code, int argument, const char* what, int* count)
{
    // A sparse array stores only its nonzero elements but counts all of them, so reading it by
    // index would run past its data.
    if (!(mxIsNumeric(a) || mxIsLogical(a)) || mxIsSparse(a))
        failArgument(code, argument, what, "a full numeric array");
    size_t n = mxGetNumberOfElements(a);
    if (n > (size_t)INT_MAX)
        failArgument(code, argument, what, "a list of fewer than 2^31 elements");
    // An empty list still gets a block of one element, with a count of 0.
    int* tids = (int*)mxCalloc(n ? n : 1, sizeof(int));
    for (size_t i = 0; i < n; i++)
        tids[i] = scalarToInt(elementAsDouble(a, i));
    *count = (int)n;
    return tids;
}

void failCall(const char* who, const char* what)
{
    // mexErrMsgTxt does not return, so a null who never reaches the formatting below.
    if (!who)
        mexErrMsgTxt(what);
    char text[512];
    snprintf(text, sizeof text, "%s(): %s", who, what);
    mexErrMsgTxt(text);
    __builtin_unreachable();  // the host's error exit does not return
}

void failCallWithId(const char* id, const char* what)
{
    // The text goes in as an argument, so a percent sign in it is printed and not taken as a
    // format.
    mexErrMsgIdAndTxt(id, "%s", what);
    __builtin_unreachable();
}

static void argumentText(char* text, size_t size, int code, int argument, const char* what, const char* expected)
{
    char call[24];
    if (code == NO_CODE)
        snprintf(call, sizeof call, "vexa(...)");
    else
        snprintf(call, sizeof call, "vexa(%d)", code);
    snprintf(text, size, "%s: argument %d (%s) must be %s", call, argument, what, expected);
}

void failArgument(int code, int argument, const char* what, const char* expected)
{
    char text[400];
    argumentText(text, sizeof text, code, argument, what, expected);
    mexErrMsgIdAndTxt("vexa:badArgument", "%s", text);
    __builtin_unreachable();
}

// Unlike failArgument this returns, and the caller goes on to give its status.
void printArgument(int code, int argument, const char* what, const char* expected)
{
    char text[400];
    argumentText(text, sizeof text, code, argument, what, expected);
    mexPrintf("%s\n", text);
}
