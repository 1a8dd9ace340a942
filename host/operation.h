// The shape of every gateway operation: requested output count, the
// operation's private output slots, inputs after the code, and those inputs.
#pragma once
#include "mex.h"

#define VEXA_OP(name) void name(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])

typedef void (*OperationFn)(int, mxArray*[], int, const mxArray*[]);

// The most output slots an operation fills.
enum { MAX_SLOTS = 8 };
