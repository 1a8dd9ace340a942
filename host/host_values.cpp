// Host layer for GNU Octave 7: arrays shared with the interpreter, not copied.
//
// Received arrays are made as the interpreter's own. An array made with
// mxCreate* is zero-filled, then copied once more when the call returns
// (Octave builds its own array from it and frees the MEX one). An mxArray
// wrapping an Octave value hands that value over as it is. Such a wrapper
// inside a cell or structure is owned by its container; one handed out as
// the result itself must be on the call's list of arrays, or it and its data
// would never be freed, and only what the interpreter gives back to
// mexCallMATLAB is put there: so a large result passes once through the
// built-in conversion to its own class, which returns its argument unchanged
// (the data is shared, not copied).
//
// Data sent in place is read by the library when the message goes, maybe
// calls later: holding the interpreter's value keeps that data where it is
// and unchanged (the interpreter copies a shared value before changing it).
//
// Built with VEXA_PUBLISHED_MEX only the published MEX calls are used.
#ifdef VEXA_PUBLISHED_MEX

#include "host/host.h"

#else

// Octave's own mxArray class, not the opaque type of mex.h: this file cannot
// include mex.h (nor host.h), so the functions it gives are declared here.
#include "host/host_octave.h"
#include "mexproto.h"
#include "dNDArray.h"
#include "fNDArray.h"
#include "boolNDArray.h"
#include "chNDArray.h"
#include "int8NDArray.h"
#include "int16NDArray.h"
#include "int32NDArray.h"
#include "int64NDArray.h"
#include "uint8NDArray.h"
#include "uint16NDArray.h"
#include "uint32NDArray.h"
#include "uint64NDArray.h"
#include "quit.h"
#include <sys/mman.h>
#include <cstdint>

extern "C" {
mxArray* hostCreateFullArray(int ndim, const mwSize* dims, int classId, bool nested);
void* hostHoldData(const mxArray* a, const void* data);
void hostReleaseData(void* hold);
const void* hostLentData(const mxArray* a);
}

#endif

static mxArray* createPublished(int ndim, const mwSize* dims, int classId)
{
    if (classId == mxLOGICAL_CLASS)
        return mxCreateLogicalArray(ndim, dims);
    if (classId == mxCHAR_CLASS)
        return mxCreateCharArray(ndim, dims);
    return mxCreateNumericArray(ndim, dims, (mxClassID)classId, mxREAL);
}

#ifdef VEXA_PUBLISHED_MEX

mxArray* hostCreateFullArray(int ndim, const mwSize* dims, int classId, bool nested)
{
    (void)nested;
    return createPublished(ndim, dims, classId);
}

void* hostHoldData(const mxArray* a, const void* data)
{
    (void)a; (void)data;
    return nullptr;
}

void hostReleaseData(void* hold)
{
    (void)hold;
}

const void* hostLentData(const mxArray* a)
{
    (void)a;
    return nullptr;
}

#else

// Below this many bytes the interpreter call a result takes costs more than the copy it saves.
enum { HANDED_OVER_LEAST_BYTES = 32768 };

// The interpreter's arrays fill their elements when made from dims alone
// (for a large one, most of the time a receive takes, faulting the pages in
// before the message is copied over them). One made from storage it is
// handed, allocated as its own allocator does, leaves them unset; the
// caller writes every one.
#if defined(OCTAVE_HAVE_STD_PMR_POLYMORPHIC_ALLOCATOR)
template <typename T>
using ArrayAllocator = std::pmr::polymorphic_allocator<T>;
#else
template <typename T>
using ArrayAllocator = std::allocator<T>;
#endif

template <typename A>
static A unfilled(const dim_vector& dv)
{
    typedef typename A::element_type T;
    Array<T> storage(ArrayAllocator<T>().allocate((size_t)dv.safe_numel()), dv);
    return A(storage);
}

// A 1-by-1 array would be narrowed to the interpreter's scalar as soon as it
// became a value: it is made as that scalar at once, without the array.
template <typename A>
static octave_value uninitialised(const dim_vector& dv)
{
    if (dv.ndims() == 2 && dv(0) == 1 && dv(1) == 1)
        return octave_value(typename A::element_type());
    return octave_value(unfilled<A>(dv));
}

static octave_value uninitialisedChars(const dim_vector& dv)
{
    return octave_value(unfilled<charNDArray>(dv), '\'');
}

static const OwnClass ownClasses[] = {
    { mxDOUBLE_CLASS, 8, uninitialised<NDArray> },
    { mxSINGLE_CLASS, 4, uninitialised<FloatNDArray> },
    { mxLOGICAL_CLASS, 1, uninitialised<boolNDArray> },
    { mxCHAR_CLASS, 1, uninitialisedChars },
    { mxINT8_CLASS, 1, uninitialised<int8NDArray> },
    { mxUINT8_CLASS, 1, uninitialised<uint8NDArray> },
    { mxINT16_CLASS, 2, uninitialised<int16NDArray> },
    { mxUINT16_CLASS, 2, uninitialised<uint16NDArray> },
    { mxINT32_CLASS, 4, uninitialised<int32NDArray> },
    { mxUINT32_CLASS, 4, uninitialised<uint32NDArray> },
    { mxINT64_CLASS, 8, uninitialised<int64NDArray> },
    { mxUINT64_CLASS, 8, uninitialised<uint64NDArray> },
};

// The wrapper through a conversion that returns its argument unchanged: an
// array through its class's own, a cell or structure through concatenation
// with nothing else. Null when the interpreter refused.
mxArray* hostListed(mxArray* wrapper)
{
    const char* identity = mxIsCell(wrapper) || mxIsStruct(wrapper) ? "horzcat" : mxGetClassName(wrapper);
    mxArray* args[2] = { mxCreateString(identity), wrapper };
    mxArray* result = nullptr;
    mexSetTrapFlag(1);
    int rc = mexCallMATLAB(1, &result, 2, args, "builtin");
    mexSetTrapFlag(0);
    mxDestroyArray(args[0]);
    return rc == 0 ? result : nullptr;
}

// A large received array is new memory, faulted in page by page as the
// message is copied into it: in 2 MB pages where the system allows, that is
// a few hundred faults instead of tens of thousands.
static void preferLargePages(const void* data, size_t bytes)
{
    enum : uintptr_t { LARGE_PAGE = 2 << 20 };
    if (!data || bytes < 4 * LARGE_PAGE)
        return;
    uintptr_t from = ((uintptr_t)data + LARGE_PAGE - 1) & ~(uintptr_t)(LARGE_PAGE - 1);
    uintptr_t to = ((uintptr_t)data + bytes) & ~(uintptr_t)(LARGE_PAGE - 1);
#ifdef MADV_HUGEPAGE
    madvise((void*)from, to - from, MADV_HUGEPAGE);
#endif
}

bool hostCanCallInterpreter(void)
{
    return !octave_signal_caught && !octave_interrupt_state;
}

const OwnClass* hostOwnClass(int classId)
{
    for (const OwnClass& c : ownClasses)
        if (c.classId == classId)
            return &c;
    return nullptr;
}

dim_vector hostDimVector(int ndim, const int64_t* dims)
{
    dim_vector dv;
    dv.resize(ndim);
    for (int i = 0; i < ndim; i++)
        dv(i) = (octave_idx_type)dims[i];
    return dv;
}

octave_value hostMakeOwn(const OwnClass* own, int ndim, const int64_t* dims)
{
    // Most elements of a received cell are 1-by-1: their dims are not made anew each.
    static const dim_vector oneByOne(1, 1);
    if (ndim == 2 && dims[0] == 1 && dims[1] == 1)
        return own->make(oneByOne);
    octave_value made = own->make(hostDimVector(ndim, dims));
    preferLargePages(made.mex_get_data(), (size_t)made.numel() * own->elementBytes);
    return made;
}

mxArray* hostCreateFullArray(int ndim, const mwSize* dims, int classId, bool nested)
{
    const OwnClass* own = hostOwnClass(classId);
    size_t elements = 1;
    for (int i = 0; i < ndim; i++)
        elements *= dims[i];
    // A result goes through the interpreter: only when it is large enough to
    // pay for that, and not while a signal waits to be acted on there, which
    // would end the call from inside it.
    bool worthIt = own && elements * own->elementBytes >= HANDED_OVER_LEAST_BYTES
                   && hostCanCallInterpreter();
    if (!own || !(nested || worthIt))
        return createPublished(ndim, dims, classId);
    mxArray* wrapper = new mxArray(INTERLEAVED, hostMakeOwn(own, ndim, (const int64_t*)dims));
    if (nested)
        return wrapper;
    mxArray* result = hostListed(wrapper);
    delete wrapper;
    return result ? result : createPublished(ndim, dims, classId);
}

// Only a value whose own storage is `data` is held: an array the call made
// (a converted copy) would not keep it.
void* hostHoldData(const mxArray* a, const void* data)
{
    octave_value value = a->as_octave_value();
    if (value.mex_get_data() != data)
        return nullptr;
    return new octave_value(value);
}

void hostReleaseData(void* hold)
{
    delete (octave_value*)hold;
}

const void* hostLentData(const mxArray* a)
{
    octave_value value = a->as_octave_value();
    if (!(value.isnumeric() || value.islogical()) || value.iscomplex() || value.issparse())
        return nullptr;
    return value.mex_get_data();  // null for a range, which keeps no elements
}

#endif
