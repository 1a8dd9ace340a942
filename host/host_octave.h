// What the host layer's files that use Octave's own classes share. Only
// they include it: it needs Octave's mxArray class, not mex.h's.
#pragma once
#include "mxarray.h"
#include "ov.h"
#include <cstdint>

// The classes made as the interpreter's own: bytes per element, and the
// maker of an array whose elements are left unset.
struct OwnClass {
    int classId;
    size_t elementBytes;
    octave_value (*make)(const dim_vector& dv);
};
const OwnClass* hostOwnClass(int classId);
// Dims of the wire (checked by the caller) as the interpreter's.
dim_vector hostDimVector(int ndim, const int64_t* dims);
// An array of that class and these dims (checked by the caller), its
// elements unset; a large one in large pages where the system allows.
octave_value hostMakeOwn(const OwnClass* own, int ndim, const int64_t* dims);

// Whether the interpreter may be called now: not while a signal waits to be
// acted on there, which would end the call from inside it.
bool hostCanCallInterpreter(void);

// An mxArray wrapping an interpreter value, put on the call's list (so freed
// with it) by passing once through the interpreter, which shares the data;
// null when the interpreter refused. The wrapper stays the caller's.
mxArray* hostListed(mxArray* wrapper);

// This build's complex layout: separate real and imaginary parts.
static const bool INTERLEAVED = false;
