// The named functions' own codes: vexa_send and vexa_recv hand their call
// over whole, and the gateway makes at C's cost the checks those functions
// would make (this process in its virtual machine, TEMP set, whole numbers
// for ids and tags). What needs a closer look comes back untouched, with
// status LOOK_CLOSER, for the function's own checks and messages.
#include "host/args.h"
#include "host/operation.h"
#include "operations/fused.h"
#include "operations/session.h"
#include "wire/library_reports.h"
#include <pvm3.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

enum { LOOK_CLOSER = 2, RELAYED = 3, OPTION_TEXT = 16 };

// The enrolment last seen after a call, and the PVM_VMID it was made under.
static int notedTid = -1;
static std::string notedVmid;

void noteEnrolment(void)
{
    if (pvmmytid <= 0) {
        notedTid = -1;
    } else if (pvmmytid != notedTid) {
        const char* vmid = getenv("PVM_VMID");
        notedTid = pvmmytid;
        notedVmid = vmid ? vmid : "";
    }
}

// Enrolled under the PVM_VMID of now, with TEMP (where function handles'
// images go) set: what the named functions otherwise make sure of first.
static bool plainlyReady(void)
{
    if (pvmmytid <= 0 || pvmmytid != notedTid)
        return false;
    const char* vmid = getenv("PVM_VMID");
    const char* temp = getenv("TEMP");
    return notedVmid == (vmid ? vmid : "") && temp && *temp;
}

static bool realDoubleScalar(const mxArray* a)
{
    return mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a) && mxGetNumberOfElements(a) == 1;
}

// A whole number an int holds, given as one real double.
static bool wholeScalar(const mxArray* a, int* value)
{
    if (!realDoubleScalar(a))
        return false;
    double d = *mxGetPr(a);
    if (!(d == std::trunc(d) && d >= INT_MIN && d <= INT_MAX))
        return false;
    *value = (int)d;
    return true;
}

static bool textIs(const mxArray* a, char* buffer)
{
    return mxIsChar(a) && mxGetM(a) == 1 && mxGetString(a, buffer, OPTION_TEXT) == 0;
}

// An argument the named function left at its default: an empty double.
static bool leftOut(const mxArray* a)
{
    return mxIsDouble(a) && mxGetNumberOfElements(a) == 0;
}

// No option (the default encoding; given as two left out), or 'Encoding'
// with a known name or a number.
static bool plainEncoding(int nrhs, const mxArray* prhs[], int* encoding)
{
    *encoding = PvmDataDefault;
    if (nrhs == 0 || (nrhs == 2 && leftOut(prhs[0]) && leftOut(prhs[1])))
        return true;
    char text[OPTION_TEXT];
    if (nrhs != 2 || !textIs(prhs[0], text) || strcasecmp(text, "Encoding") != 0)
        return false;
    if (wholeScalar(prhs[1], encoding))
        return true;
    static const struct {
        const char* name;
        int encoding;
    } names[] = { { "default", PvmDataDefault }, { "raw", PvmDataRaw }, { "inplace", PvmDataInPlace },
                  { "in place", PvmDataInPlace } };
    if (!textIs(prhs[1], text))
        return false;
    for (const auto& n : names)
        if (strcasecmp(text, n.name) == 0) {
            *encoding = n.encoding;
            return true;
        }
    return false;
}

// status = vexa(2004, tid, tag, value[, "Encoding", encoding]): vexa_send's
// call, whatever it was ([], [] for no option). Sent as 2000 sends it when it
// is plain: one task id, a value that is no cell or structure (those may hold
// constants, which travel otherwise).
// Status 0, a negative status, or LOOK_CLOSER (nothing sent).
VEXA_OP(vexax_send_checked)
{
    (void)nlhs;
    mxArray* status = makeScalar(plhs, 0, LOOK_CLOSER);
    int tid, msgtag, encoding;
    if (nrhs < 3 || !plainlyReady() || !wholeScalar(prhs[0], &tid) || !wholeScalar(prhs[1], &msgtag)
        || mxIsCell(prhs[2]) || mxIsStruct(prhs[2]) || !plainEncoding(nrhs - 3, prhs + 3, &encoding))
        return;
    setScalar(status, sendArray(&tid, 1, msgtag, prhs[2], "", encoding));
}

// [value, src, tag] = vexa(2005[, tid[, tag[, seconds]]]): vexa_recv's call
// (any task, any tag, for ever by default). Received as 2001 receives when it
// is plain: whole numbers, seconds 0 or more (Inf or []: for ever). A value
// received comes with its sender and tag; otherwise the source is 0 and the
// tag is the status: 1 when no message came in time, a negative status,
// LOOK_CLOSER (nothing received), or RELAYED (the first message of a
// multicast its receivers hand on, for vexa_recv to follow). Every output
// costs the interpreter a value made and assigned, on every message (0.7 us;
// the first output after one costs twice that): asked for two outputs, the
// status rides in the value instead, with the source 0, and the header of a
// relayed multicast comes with the source -1. Asked for one, a receive that
// is not plain ends in the error RECV_STATUS_ID, its message giving the
// status, so that the caller's try costs less than a look at each value;
// a relayed header is kept for 2013.
static const char RECV_STATUS_ID[] = "vexa:recvStatus";

static void keepRelayHeader(Session* session, mxArray* header, int src, int tag)
{
    if (session->keptRelay.header)
        mxDestroyArray(session->keptRelay.header);
    mexMakeArrayPersistent(header);
    session->keptRelay = { header, src, tag };
}

[[noreturn]] static void raiseStatus(Session* session, mxArray* plhs[], int status, int src, int tag)
{
    if (status == RELAYED)
        keepRelayHeader(session, plhs[0], src, tag);
    else if (plhs[0])
        mxDestroyArray(plhs[0]);
    plhs[0] = nullptr;
    static const char* const what[] = { "", "no message came in time", "nothing received: the call needs a closer look",
                                        "the header of a relayed multicast, kept for vexa(2013)" };
    char text[200];
    snprintf(text, sizeof text, "vexa(2005) asked for one output: status %d, %s; vexa_recv reads this, or ask for three outputs",
             status, status > 0 && status <= RELAYED ? what[status] : "the receive failed (a library status)");
    failCallWithId(RECV_STATUS_ID, text);
}

static void receivedOrNot(Session* session, mxArray* plhs[], int nlhs, int status, int src, int tag)
{
    if (nlhs <= 1) {
        if (status != 0)
            raiseStatus(session, plhs, status, src, tag);
        return;
    }
    if (nlhs == 2) {
        if (status != 0 && status != RELAYED) {
            if (plhs[0])
                mxDestroyArray(plhs[0]);
            makeScalar(plhs, 0, status);
        }
        makeScalar(plhs, 1, status == 0 ? src : status == RELAYED ? -1 : 0);
        return;
    }
    makeScalar(plhs, 1, status == 0 ? src : 0);
    makeScalar(plhs, 2, status == 0 ? tag : status);
}

VEXA_OP(vexax_recv_checked)
{
    int tid = -1, msgtag = -1;
    bool plain = plainlyReady() && nrhs <= 3 && (nrhs < 1 || wholeScalar(prhs[0], &tid))
                 && (nrhs < 2 || wholeScalar(prhs[1], &msgtag));
    double seconds = -1;
    if (plain && nrhs == 3 && !leftOut(prhs[2])) {
        plain = realDoubleScalar(prhs[2]) && *mxGetPr(prhs[2]) >= 0;  // NaN is not
        seconds = plain && !std::isinf(*mxGetPr(prhs[2])) ? *mxGetPr(prhs[2]) : -1;
    }
    if (!plain) {
        receivedOrNot(session, plhs, nlhs, LOOK_CLOSER, 0, 0);
        return;
    }
    struct timeval limit;
    ReceivedArray got = receiveArray(session, tid, msgtag, secondsLimit(seconds, &limit), &plhs[0], nullptr);
    receivedOrNot(session, plhs, nlhs, got.relayed ? RELAYED : got.status, got.src, got.tag);
}

// [header, src, tag] = vexa(2013): the relayed multicast's header that a
// one-output 2005 kept, with its sender and tag, handed over once (an empty
// double and zeros when none is kept).
VEXA_OP(vexax_kept_relay_header)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    auto& kept = session->keptRelay;
    if (kept.header) {
        plhs[0] = mxDuplicateArray(kept.header);
        mxDestroyArray(kept.header);
    }
    makeScalar(plhs, 1, kept.src);
    makeScalar(plhs, 2, kept.tag);
    kept = { nullptr, 0, 0 };
}
