// The shape of every gateway operation: the module's session, requested
// output count, the operation's private output slots, inputs after the code,
// and those inputs.
#pragma once
#include "mex.h"

// What the module keeps between calls (operations/session.h): made once by
// the gateway and handed to every operation, as a Lua state is to each C
// function, so that no operation keeps it in file-scope variables.
struct Session;

#define VEXA_OP(name) \
    void name([[maybe_unused]] Session* session, int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])

typedef void (*OperationFn)(Session*, int, mxArray*[], int, const mxArray*[]);

// The most output slots an operation fills.
enum { MAX_SLOTS = 8 };
