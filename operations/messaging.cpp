// Send and receive: to one task, to a list, blocking, non-blocking, timed, probing.
#include "gateway/args.h"
#include "gateway/operations.h"
#include "operations/inplace_keep.h"
#include <pvm3.h>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

VEXA_OP(vexa_send)
{
    UNUSED_ARGS;
    int tid = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = flushStaged(pvm_getsbuf());
    setScalar(s, rc < 0 ? rc : pvm_send(tid, msgtag));
}

// A task list of any numeric class is read element by element, never past its data.
VEXA_OP(vexa_mcast)
{
    UNUSED_ARGS;
    int ntask;
    int* tids = argTidList(prhs[0], "vexa_mcast()", &ntask);
    int msgtag = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = flushStaged(pvm_getsbuf());
    setScalar(s, rc < 0 ? rc : pvm_mcast(tids, ntask, msgtag));
    mxFree(tids);
}

// A receive that succeeds frees the previous receive buffer.
static void afterReceive(int previous, int rc)
{
    if (rc > 0 && previous > 0)
        releaseKept(previous);
}

// 801 and 808: a receive that takes the message, waiting for it or not.
static void receiveOperation(mxArray* plhs[], const mxArray* prhs[], int (*call)(int, int))
{
    int tid = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int previous = pvm_getrbuf();
    int rc = call(tid, msgtag);
    setScalar(s, rc);
    afterReceive(previous, rc);
}

VEXA_OP(vexa_recv) { UNUSED_ARGS; receiveOperation(plhs, prhs, pvm_recv); }

VEXA_OP(vexa_probe)
{
    UNUSED_ARGS;
    int tid = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvm_probe(tid, msgtag));
}

VEXA_OP(vexa_nrecv) { UNUSED_ARGS; receiveOperation(plhs, prhs, pvm_nrecv); }

VEXA_OP(vexa_trecv)
{
    UNUSED_ARGS;
    int tid = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    struct timeval limit;
    limit.tv_sec = argInt(prhs[2]);
    limit.tv_usec = argInt(prhs[3]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int previous = pvm_getrbuf();
    int rc = pvm_trecv(tid, msgtag, &limit);
    setScalar(s, rc);
    afterReceive(previous, rc);
}
