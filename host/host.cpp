// Host layer for GNU Octave 7.
#include "host/host.h"
#include <cstring>
#include "quit.h"   // Octave's interrupt flags: a MEX source has no published way to them
#include "oct-time.h"

// The interpreter's time of the last prompt, after which functions are
// checked against their files (its header, input.h, clashes with mex.h).
extern octave::sys::time Vlast_prompt_time;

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

void hostCharsToUnits(const void* chars, uint16_t* units, size_t n)
{
    const unsigned char* c = (const unsigned char*)chars;
    for (size_t i = 0; i < n; i++)
        units[i] = c[i];
}

bool hostUnitsToChars(const uint16_t* units, void* chars, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (units[i] > 0xff)
            return false;
    unsigned char* c = (unsigned char*)chars;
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

// rehash does this too, after reading every folder of the path again (some
// 6 ms); a file new since then is still found, the interpreter reads the
// path again when a name is not found.
void hostRecheckFunctionFiles(void)
{
    Vlast_prompt_time.stamp();
}

// Octave's signal handler only records a signal (SIGINT, but also SIGCHLD
// when a child ends); its own waits (pause) look at the record and leave
// through octave_quit, which acts on it: it throws the interrupt for SIGINT
// and does nothing for SIGCHLD. That is done here; an interrupt found is
// kept until the caller, after its own clean-up, hands it on.
static bool interruptFound;

bool hostInterruptPending(void)
{
    if (!interruptFound && octave_signal_caught) {
        try {
            octave_quit();
        } catch (const octave::interrupt_exception&) {
            interruptFound = true;
        }
    }
    return interruptFound;
}

void hostRaiseInterrupt(void)
{
    interruptFound = false;
    throw octave::interrupt_exception();
}
