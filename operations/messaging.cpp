// Send and receive: to one task, to a list, blocking, non-blocking, timed, probing.
#include "host/args.h"
#include "host/host.h"
#include "host/operation.h"
#include "operations/receive.h"
#include "operations/session.h"
#include "wire/send_buffer.h"
#include <pvm3.h>
#include <chrono>
#include <cstdlib>
#include <unistd.h>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

// A blocking wait is cut into slices this long, so that Ctrl-C ends it.
enum { WAIT_SLICE_US = 200000, RECEIVE_INTERRUPTED = -1 };  // no library status is -1

// Before it sleeps, a receive polls for a while: a reply that comes within it
// is taken on a core that is still running and warm, without a wake-up, which
// costs a small round trip as much again (a virtual machine's idle cores are
// halted). VEXA_RECV_SPIN_US sets the time, 0 turns it off; one CPU never
// polls, since the poll would hold back the sender.
enum { DEFAULT_SPIN_US = 100, MOST_SPIN_US = 10000 };

static long long spinMicroseconds(void)
{
    static long long spin = -1;
    if (spin < 0) {
        const char* text = getenv("VEXA_RECV_SPIN_US");
        spin = text && *text ? atoll(text) : (long long)DEFAULT_SPIN_US;
        spin = spin < 0 ? 0 : spin > MOST_SPIN_US ? (long long)MOST_SPIN_US : spin;
        if (sysconf(_SC_NPROCESSORS_ONLN) < 2)
            spin = 0;
    }
    return spin;
}

// Receives that do not wait, until one finds a message or fails (its
// result) or `spin` has passed (0); *spent is the microseconds taken. The
// first one joins, or says why it cannot, as the wait would have.
static int pollBriefly(int tid, int msgtag, long long spin, long long* spent)
{
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        struct timeval none = { 0, 0 };
        int rc = pvm_trecv(tid, msgtag, &none);
        *spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                     .count();
        if (rc != 0 || *spent >= spin)
            return rc;
    }
}

VEXA_OP(vexa_send)
{
    UNUSED_ARGS;
    int tid = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = handOverStaged(pvm_getsbuf());
    setScalar(s, rc < 0 ? rc : pvm_send(tid, msgtag));
}

// A task list of any numeric class is read element by element, never past its data.
VEXA_OP(vexa_mcast)
{
    UNUSED_ARGS;
    int ntask;
    int* tids = argTidList(prhs[0], 806, 2, "tids", &ntask);
    int msgtag = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = handOverStaged(pvm_getsbuf());
    setScalar(s, rc < 0 ? rc : pvm_mcast(tids, ntask, msgtag));
    mxFree(tids);
}

// Every receive frees the previous receive buffer, whether it finds a
// message or not; a message found gets a buffer id of its own.
void afterReceive(Session* session, int previous, int rc)
{
    if (previous > 0)
        bufferGone(previous);
    if (rc > 0)
        bufferMade(rc);
    messageReceived(&session->receive, rc);
}

static int receiveWaiting(int tid, int msgtag, const struct timeval* limit)
{
    long long left = limit ? (long long)limit->tv_sec * 1000000 + limit->tv_usec : -1;
    if (left < 0 && limit)
        left = 0;
    long long spin = spinMicroseconds();
    if (left >= 0 && spin > left)
        spin = left;
    if (spin > 0) {
        long long spent;
        int rc = pollBriefly(tid, msgtag, spin, &spent);
        if (rc != 0)
            return rc;
        if (left >= 0)
            left = spent < left ? left - spent : 0;
    }
    for (;;) {
        long long slice = left < 0 || left > WAIT_SLICE_US ? (long long)WAIT_SLICE_US : left;
        struct timeval t;
        t.tv_sec = (long)(slice / 1000000);
        t.tv_usec = (long)(slice % 1000000);
        int rc = pvm_trecv(tid, msgtag, &t);
        if (rc != 0)
            return rc;
        if (left >= 0) {
            left -= slice;
            if (left <= 0)
                return 0;
        }
        if (hostInterruptPending())
            return RECEIVE_INTERRUPTED;
    }
}

int receiveMessage(Session* session, int tid, int msgtag, const struct timeval* limit)
{
    int previous = pvm_getrbuf();
    int rc = receiveWaiting(tid, msgtag, limit);
    afterReceive(session, previous, rc > 0 ? rc : 0);
    if (rc == RECEIVE_INTERRUPTED)
        hostRaiseInterrupt();
    return rc;
}

static void timedReceive(Session* session, mxArray* plhs[], int tid, int msgtag, const struct timeval* limit)
{
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, receiveMessage(session, tid, msgtag, limit));
}

VEXA_OP(vexa_recv)
{
    UNUSED_ARGS;
    timedReceive(session, plhs, argInt(prhs[0]), argInt(prhs[1]), nullptr);
}

VEXA_OP(vexa_trecv)
{
    UNUSED_ARGS;
    struct timeval limit;
    limit.tv_sec = argInt(prhs[2]);
    limit.tv_usec = argInt(prhs[3]);
    timedReceive(session, plhs, argInt(prhs[0]), argInt(prhs[1]), &limit);
}

VEXA_OP(vexa_nrecv)
{
    UNUSED_ARGS;
    int tid = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    int previous = pvm_getrbuf();
    int rc = pvm_nrecv(tid, msgtag);
    setScalar(s, rc);
    afterReceive(session, previous, rc);
}

