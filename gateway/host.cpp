// Host layer for GNU Octave 7.
#include "gateway/host.h"
#include <cstring>
#include "quit.h"  // Octave's interrupt flags: a MEX source has no published way to them

int hostClassId(const mxArray* a)
{
    int id = (int)mxGetClassID(a);
    if (id == mxUNKNOWN_CLASS)
        return HOST_CLASS_OBJECT;
    return id;
}

bool hostCanCreateNumeric(int classId)
{
    return classId == mxLOGICAL_CLASS || classId == mxCHAR_CLASS ||
           (classId >= mxDOUBLE_CLASS && classId <= mxUINT64_CLASS);
}

bool hostCanHoldComplex(int classId)
{
    return classId == mxDOUBLE_CLASS || classId == mxSINGLE_CLASS;
}

void hostCharsToUnits(const mxArray* a, uint16_t* units, size_t n)
{
    const unsigned char* c = (const unsigned char*)mxGetData(a);
    for (size_t i = 0; i < n; i++)
        units[i] = c[i];
}

bool hostUnitsToChars(const uint16_t* units, mxArray* a, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (units[i] > 0xff)
            return false;
    unsigned char* c = (unsigned char*)mxGetData(a);
    for (size_t i = 0; i < n; i++)
        c[i] = (unsigned char)units[i];
    return true;
}

// Calls a host function with the error trap on; true when it succeeded.
static bool callTrapped(int nout, mxArray* out[], int nin, mxArray* in[], const char* fn)
{
    mexSetTrapFlag(1);
    int rc = mexCallMATLAB(nout, out, nin, in, fn);
    mexSetTrapFlag(0);
    return rc == 0;
}

// An anonymous function's parameters live in its own workspace, so save
// called inside one writes the value under the name "t" without touching
// any workspace of the caller.
int hostWriteImage(const char* path, const mxArray* value)
{
    mxArray* source = mxCreateString("@(f, t) save(f, \"-binary\", \"-zip\", \"t\")");
    mxArray* saver = nullptr;
    bool made = callTrapped(1, &saver, 1, &source, "str2func");
    mxDestroyArray(source);
    if (!made || !saver)
        return -1;
    mxArray* args[3] = { saver, mxCreateString(path), (mxArray*)value };
    bool saved = callTrapped(0, nullptr, 3, args, "feval");
    mxDestroyArray(args[1]);
    mxDestroyArray(saver);
    return saved ? 0 : -1;
}

// Only the binary format is read: load would otherwise take any format it
// can detect (text, HDF5, MAT), none of which the image was checked as.
mxArray* hostLoadImage(const char* path)
{
    mxArray* args[3] = { mxCreateString(path), mxCreateString("-binary"), mxCreateString("t") };
    mxArray* loaded = nullptr;
    bool ok = callTrapped(1, &loaded, 3, args, "load");
    for (mxArray* a : args)
        mxDestroyArray(a);
    return ok ? loaded : nullptr;
}

mxArray* hostImageValue(mxArray* loaded)
{
    const char* fields[2] = { "type", "subs" };
    mxArray* index = mxCreateStructMatrix(1, 1, 2, fields);
    mxSetField(index, 0, "type", mxCreateString("."));
    mxSetField(index, 0, "subs", mxCreateString("t"));
    mxArray* args[2] = { loaded, index };
    mxArray* value = nullptr;
    bool ok = callTrapped(1, &value, 2, args, "subsref");
    mxDestroyArray(index);
    return ok ? value : nullptr;
}

// Octave's SIGINT handler only records the signal; its own waits (pause)
// look at the record and leave through octave_quit.
bool hostInterruptPending(void)
{
    return octave_signal_caught || octave_interrupt_state > 0;
}

// octave_quit runs the interpreter's handling of the recorded signal (for
// SIGINT it throws the interrupt); the interrupt is thrown here when the
// signal had been handled already.
void hostRaiseInterrupt(void)
{
    octave_quit();
    throw octave::interrupt_exception();
}
