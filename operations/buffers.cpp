// Message buffer operations: create, select, inspect and free the library's buffers.
#include "host/args.h"
#include "host/operation.h"
#include "operations/session.h"
#include "wire/library_reports.h"
#include "wire/send_buffer.h"
#include <pvm3.h>
#include <cstdio>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

VEXA_OP(vexa_initsend)
{
    UNUSED_ARGS;
    int encoding = argInt(prhs[0]);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, newSendBuffer(encoding));
}

VEXA_OP(vexa_mkbuf)
{
    UNUSED_ARGS;
    int encoding = argInt(prhs[0]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = pvm_mkbuf(encoding);
    setScalar(s, rc);
    if (rc > 0)
        bufferMade(rc);
}


// The library cannot decode an in-place buffer in the task that packed it.
VEXA_OP(vexa_setrbuf)
{
    UNUSED_ARGS;
    int bufid = argInt(prhs[0]);
    mxArray* s = makeScalar(plhs, 0, 0);
    if (isInPlaceBuffer(bufid)) {
        char expected[120];
        snprintf(expected, sizeof expected, "a buffer this task can read: buffer %d is in place, packed here", bufid);
        printArgument(605, 2, "bufid", expected);
        setScalar(s, PvmBadMsg);
        return;
    }
    // The library works out a packed buffer's length when asked while the
    // buffer is still being packed, and not after it was made a receive
    // buffer; that length bounds every count read back from it.
    int bytes, msgtag, tid;
    int report = silenceReports();
    pvm_bufinfo(bufid, &bytes, &msgtag, &tid);
    restoreReports(report);
    receiveBufferRead(&session->receive);  // a buffer set by hand may have been read: item by item from now on
    setScalar(s, pvm_setrbuf(bufid));
}

// A query: it changes nothing, staged data included. The library leaves the
// out-values alone on failure: they read 0 then.
VEXA_OP(vexa_bufinfo)
{
    UNUSED_ARGS;
    int bufid = argInt(prhs[0]);
    int bytes = 0, msgtag = 0, tid = 0;
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = pvm_bufinfo(bufid, &bytes, &msgtag, &tid);
    setScalar(s, rc);
    if (rc < 0)
        bytes = msgtag = tid = 0;
    makeScalar(plhs, 1, bytes);
    makeScalar(plhs, 2, msgtag);
    makeScalar(plhs, 3, tid);
}

VEXA_OP(vexa_freebuf)
{
    UNUSED_ARGS;
    int bufid = argInt(prhs[0]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = pvm_freebuf(bufid);
    setScalar(s, rc);
    if (rc >= 0)
        bufferGone(bufid);
}
