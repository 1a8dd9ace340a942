// Mailbox operations: put, fetch, delete and list named entries.
#include "host/args.h"
#include "host/host.h"
#include "host/operation.h"
#include "wire/library_reports.h"
#include "operations/receive.h"
#include "wire/send_buffer.h"
#include <pvm3.h>
#include <cstdio>
#include <unistd.h>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

// The name or pattern; input that is not text reads as "".
static char* mailboxName(const mxArray* a, const char* who, const char* what)
{
    char msg[120];
    snprintf(msg, sizeof msg, "%s(): %s must be a single string\n", who, what);
    return argString(a, msg, nullptr);
}

typedef int (*EntryCall)(char*, int, int);

static void entryOperation(mxArray* plhs[], const mxArray* prhs[], EntryCall call, const char* who)
{
    char* name = mailboxName(prhs[0], who, "name");
    int second = argInt(prhs[1]);
    int flags = argInt(prhs[2]);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, call(name, second, flags));
    mxFree(name);
}

// The library sends pvm_putinfo of a buffer id that names no buffer to the
// daemon as a malformed request, which the daemon drops, and then waits for
// its answer for ever: the id is checked first. An in-place buffer is stored
// as a raw copy of everything packed into it.
static int putStaged(char* name, int bufid, int flags)
{
    int bytes, tag, tid;
    int rc = pvm_bufinfo(bufid, &bytes, &tag, &tid);
    if (rc < 0)
        return rc;
    int copy = rawCopyOfInPlace(bufid);
    if (copy < 0)
        return copy;
    rc = pvm_putinfo(name, copy ? copy : bufid, flags);
    if (copy) {
        pvm_freebuf(copy);
        bufferGone(copy);
    }
    return rc;
}

VEXA_OP(vexa_putinfo) { UNUSED_ARGS; entryOperation(plhs, prhs, putStaged, "vexa_putinfo"); }
VEXA_OP(vexa_delinfo) { UNUSED_ARGS; entryOperation(plhs, prhs, pvm_delinfo, "vexa_delinfo"); }

// With PvmMboxWaitForInfo the library waits inside one request until an
// entry exists, which nothing can interrupt: the gateway asks again instead,
// a few times a second, and gives the interpreter a Ctrl-C pressed meanwhile.
enum { MAILBOX_POLL_US = 100000 };

static int recvinfoWaiting(char* name, int index, int flags)
{
    if (!(flags & PvmMboxWaitForInfo))
        return pvm_recvinfo(name, index, flags);
    for (;;) {
        int report = silenceReports();
        int rc = pvm_recvinfo(name, index, flags & ~PvmMboxWaitForInfo);
        restoreReports(report);
        if (rc != PvmNotFound)
            return rc;
        if (hostInterruptPending())
            hostRaiseInterrupt();
        usleep(MAILBOX_POLL_US);
    }
}

// The fetched entry becomes the receive buffer; the previous one is freed,
// whether an entry is found or not, and also when Ctrl-C ends the wait.
VEXA_OP(vexa_recvinfo)
{
    UNUSED_ARGS;
    ReceiveRecord record(session, pvm_getrbuf());
    entryOperation(plhs, prhs, recvinfoWaiting, "vexa_recvinfo");
    record.found = (int)mxGetPr(plhs[0])[0];
}

static mxArray* intRow(const int* values, int n)
{
    if (n < 0 || !values)
        n = 0;
    mxArray* row = mxCreateDoubleMatrix(1, n, mxREAL);
    double* p = mxGetPr(row);
    for (int i = 0; i < n; i++)
        p[i] = values[i];
    return row;
}

VEXA_OP(vexa_getmboxinfo)
{
    UNUSED_ARGS;
    int nclasses = 0;
    char* pattern = mailboxName(prhs[0], "vexa_getmboxinfo", "pattern");
    struct pvmmboxinfo* classes = nullptr;
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = pvm_getmboxinfo(pattern, &nclasses, &classes);
    setScalar(s, rc);
    if (rc < 0 || !classes || nclasses < 0)
        nclasses = 0;
    makeScalar(plhs, 1, nclasses);

    const char** names = (const char**)mxCalloc(nclasses ? nclasses : 1, sizeof(char*));
    plhs[3] = mxCreateDoubleMatrix(nclasses, 1, mxREAL);
    mwSize dims[2] = { (mwSize)nclasses, 1 };
    mxArray* cells[3];
    for (mxArray*& c : cells)
        c = mxCreateCellArray(2, dims);
    double* counts = mxGetPr(plhs[3]);
    for (int i = 0; i < nclasses; i++) {
        const struct pvmmboxinfo* c = &classes[i];
        names[i] = c->mi_name ? c->mi_name : "";
        counts[i] = c->mi_nentries;
        mwIndex subs[2] = { (mwIndex)i, 0 };
        mwIndex at = mxCalcSingleSubscript(cells[0], 2, subs);
        mxSetCell(cells[0], at, intRow(c->mi_indices, c->mi_nentries));
        mxSetCell(cells[1], at, intRow(c->mi_owners, c->mi_nentries));
        mxSetCell(cells[2], at, intRow(c->mi_flags, c->mi_nentries));
    }
    plhs[2] = mxCreateCharMatrixFromStrings(nclasses, names);
    plhs[4] = cells[0];
    plhs[5] = cells[1];
    plhs[6] = cells[2];
}
