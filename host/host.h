// The host layer: what the gateway needs of the interpreter beyond the
// published MEX calls, and what this host (GNU Octave) does differently.
#pragma once
#include "mex.h"
#include <cstddef>
#include <cstdint>

enum {
    HOST_CLASS_FUNCTION = 16,  // function handles
    HOST_CLASS_OBJECT = 18     // objects; Octave reports classdef objects as class 0
};

// The class id the wire format uses for this array.
int hostClassId(const mxArray* a);
// Whether mxCreateNumericArray may be asked for this class (Octave aborts on 0 and 5).
bool hostCanCreateNumeric(int classId);
// Whether the host holds complex arrays of this class (Octave: double and single only).
bool hostCanHoldComplex(int classId);
// Char data (as the host stores it) as 16-bit code units and back; this
// host's char is one byte, so units above 255 cannot be held: false then,
// and `chars` is left unchanged.
void hostCharsToUnits(const void* chars, uint16_t* units, size_t n);
bool hostUnitsToChars(const uint16_t* units, void* chars, size_t n);

// A full real array of a numeric class, logical or char, whose elements the
// caller then writes, every one (they start undefined). Where this host can,
// it is the interpreter's own array, so nothing is copied when the call
// hands it over: `nested` when it goes into a cell or structure, else it is
// the result itself. Null when no array could be made.
extern "C" mxArray* hostCreateFullArray(int ndim, const mwSize* dims, int classId, bool nested);
// A hold on the interpreter's value of `a`, whose element data is at `data`:
// while held, that data stays there unchanged, whatever the caller does with
// the value. Null when this host cannot hold it so.
extern "C" void* hostHoldData(const mxArray* a, const void* data);
extern "C" void hostReleaseData(void* hold);
// Where the element data of `a` lives in the interpreter's own value, when
// `a` is a real full numeric or logical array (the value's storage, which
// stays there unchanged while the value is kept and unchanged); null for
// anything else, or where this host cannot tell.
extern "C" const void* hostLentData(const mxArray* a);

// The object-transfer image: one variable "t" written to `path` in a format
// this host's load reads back (Octave's compressed binary format, which holds
// function handles). Returns 0, or -1 when the host could not save the value.
int hostWriteImage(const char* path, const mxArray* value);
// Loads `path`, an uncompressed image in that binary format, and returns the
// structure that load gives (field "t"), or null.
mxArray* hostLoadImage(const char* path);
// The value of field "t" of what hostLoadImage gave, through subsref; null on failure.
mxArray* hostImageValue(mxArray* loaded);

// Every function is checked against its file at its next call, as after a
// prompt (a task has none): an edited file is read again.
void hostRecheckFunctionFiles(void);

// Ctrl-C: whether the user has asked to interrupt (other signals the
// interpreter recorded are handled on the way), and handing that request to
// the interpreter, which ends the call the way its own waits end (never returns).
bool hostInterruptPending(void);
[[noreturn]] void hostRaiseInterrupt(void);
