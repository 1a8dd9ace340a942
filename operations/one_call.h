// One-call operations by shape: the inputs read as scalar ints, one library
// call, its result as the status in slot 1. The code table names the call in
// each row (`withInt<pvm_kill>`), as it names every other operation; an
// operation that does anything of its own is written out in its family's file.
#pragma once
#include "host/args.h"
#include "host/operation.h"

template <int (*Call)(void)>
VEXA_OP(withNoInput)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, Call());
}

template <int (*Call)(int)>
VEXA_OP(withInt)
{
    (void)nlhs; (void)nrhs;
    int a = argInt(prhs[0]);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, Call(a));
}

template <int (*Call)(int, int)>
VEXA_OP(withTwoInts)
{
    (void)nlhs; (void)nrhs;
    int a = argInt(prhs[0]);
    int b = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, Call(a, b));
}
