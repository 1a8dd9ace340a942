// Codes of our own (2000 and up): a whole message in one call each way, which
// halves the calls, and so the interpreter's cost, of a small message.
#include "host/args.h"
#include "host/operation.h"
#include "operations/fused.h"
#include "operations/receive.h"
#include "operations/session.h"
#include "wire/send_buffer.h"
#include "host/array_access.h"
#include "wire/array_block.h"
#include <pvm3.h>
#include <cmath>
#include <cstring>

// vexa(2000, tid, tag, value[, name[, encoding]]): a new send buffer of the
// encoding (default 0), the value as one array block, sent to tid, or to every
// id of a list. Status 0, or the first negative status.
VEXA_OP(vexax_send_array)
{
    (void)nlhs;
    int msgtag = argInt(prhs[1]);
    if (nrhs > 3 && (!mxIsChar(prhs[3]) || mxGetM(prhs[3]) > 1))
        failArgument(2000, 5, "name", "a string of one row");
    const char* name = nrhs > 3 ? argString(prhs[3], nullptr, nullptr) : "";
    int encoding = nrhs > 4 ? argInt(prhs[4]) : PvmDataDefault;
    int ntask;
    int* tids = argTidList(prhs[0], 2000, 2, "tid", &ntask);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, sendArray(tids, ntask, msgtag, prhs[2], name, encoding));
}

int sendArray(const int* tids, int ntask, int msgtag, const mxArray* value, const char* name, int encoding)
{
    int rc = newSendBuffer(encoding);
    if (rc > 0)
        rc = pvme_pkarray(value, name);
    if (rc >= 0)
        rc = handOverStaged(pvm_getsbuf());
    if (rc >= 0)
        rc = ntask == 1 ? pvm_send(tids[0], msgtag) : pvm_mcast(const_cast<int*>(tids), ntask, msgtag);
    return rc > 0 ? 0 : rc;
}

struct timeval* waitLimit(int nrhs, const mxArray* prhs[], int k, struct timeval* limit)
{
    return secondsLimit(nrhs > k ? argDouble(prhs[k]) : -1, limit);
}

struct timeval* secondsLimit(double seconds, struct timeval* limit)
{
    if (std::isnan(seconds))
        seconds = 0;
    if (seconds < 0)
        return nullptr;
    double whole = seconds > 2147483647.0 ? 2147483647.0 : seconds;
    limit->tv_sec = (long)whole;
    limit->tv_usec = (long)((whole - (double)limit->tv_sec) * 1e6);
    return limit;
}

// [value, name, status, src, tag] = vexa(2001, tid, tag[, seconds]): waits
// for a message (for ever without seconds or when they are negative), which
// becomes the receive buffer, and unpacks one array. Status 0, 1 when no
// message came in time (value and name empty), or a negative status.
VEXA_OP(vexax_recv_array)
{
    struct timeval limit;
    ReceivedArray got = receiveArray(session, argInt(prhs[0]), argInt(prhs[1]), waitLimit(nrhs, prhs, 2, &limit),
                                     &plhs[0], nlhs > 1 ? &plhs[1] : nullptr);
    if (nlhs > 2)
        makeScalar(plhs, 2, got.status);
    if (nlhs > 3)
        makeScalar(plhs, 3, got.src);
    if (nlhs > 4)
        makeScalar(plhs, 4, got.tag);
}

const char RELAYED_NAME[] = "vexa:relayed";

ReceivedArray receiveArray(Session* session, int tid, int msgtag, const struct timeval* limit, mxArray** value,
                           mxArray** nameOut)
{
    ReceivedArray got = { 0, 0, 0, false };
    int buf = receiveMessage(session, tid, msgtag, limit);
    char* name = nullptr;
    if (buf <= 0) {
        got.status = buf == 0 ? NO_MESSAGE_IN_TIME : buf;
    } else {
        int bytes;
        pvm_bufinfo(buf, &bytes, &got.tag, &got.src);
        got.status = pvme_upkarray(&session->receive, value, &name);
        got.relayed = got.status == 0 && name && strcmp(name, RELAYED_NAME) == 0;
    }
    // Only what was asked for is made: a loop of receives mostly asks for the value alone.
    if (nameOut && buf > 0 && !(*nameOut = mxCreateString(name ? name : "")))
        failCall("vexax_recv_array", "mxCreateString() failed.\n");
    if (name)
        mxFree(name);
    return got;
}

// [values, names, status, srcs, tags] = vexa(2002, tid, tag, most[, seconds]):
// waits as 2001 for the first matching message, then takes those already
// waiting, up to `most` in all, and unpacks one array from each (a receive
// frees the buffer before it, so each is read as it comes): 1-by-n cells of
// values and names (names only when asked for), rows of sources and tags.
// The last one stays the receive buffer. Status 0, 1 when nothing came in
// time (n is 0), or the first negative status (that value is empty, and the
// messages after it are still taken).
VEXA_OP(vexax_recv_arrays)
{
    int tid = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    int most = argInt(prhs[2]);
    if (most < 1)
        failArgument(2002, 4, "most", "1 or more");
    struct timeval limit;
    int buf = receiveMessage(session, tid, msgtag, waitLimit(nrhs, prhs, 3, &limit));
    int status = buf == 0 ? NO_MESSAGE_IN_TIME : buf < 0 ? buf : 0;
    // The values go into a cell made by one maker: the host's own when many may come.
    const ArrayMaker* maker = hostOwnMaker(most);
    if (!maker)
        maker = &publishedMaker;
    // What was taken has one owner until it is handed over: an interrupt or a
    // failure of the host on the way frees every value already made.
    struct Taken {
        void* value;
        mxArray* name;
        int src, tag;
    };
    struct TakenList {
        const ArrayMaker* maker;
        Taken* items = nullptr;
        int n = 0, capacity = 0;
        explicit TakenList(const ArrayMaker* m) : maker(m) {}
        TakenList(const TakenList&) = delete;
        TakenList& operator=(const TakenList&) = delete;
        ~TakenList()
        {
            for (int k = 0; k < n; k++)
                if (items[k].value)
                    maker->drop(items[k].value);
        }
        Taken* add()
        {
            if (n == capacity) {
                capacity = capacity ? 2 * capacity : 16;
                items = (Taken*)mxRealloc(items, capacity * sizeof *items);
            }
            items[n] = Taken{ nullptr, nullptr, 0, 0 };
            return &items[n++];
        }
    } taken(maker);
    while (buf > 0) {
        Taken* t = taken.add();
        int bytes;
        pvm_bufinfo(buf, &bytes, &t->tag, &t->src);
        char* name = nullptr;
        int rc = pvme_upkarrayNode(&session->receive, maker, &t->value, &name);
        if (rc < 0 && status == 0)
            status = rc;
        t->name = nlhs > 1 ? mxCreateString(name ? name : "") : nullptr;
        if (name)
            mxFree(name);
        if (taken.n == most)
            break;
        // A receive that finds nothing frees the receive buffer too: the
        // last message is set aside until another is found.
        int previous = pvm_setrbuf(0);
        buf = pvm_nrecv(tid, msgtag);
        if (buf > 0) {
            pvm_freebuf(previous);
            afterReceive(session, previous, buf);
        } else {
            pvm_setrbuf(previous);
            if (buf < 0 && status == 0)
                status = buf;
        }
    }
    int n = taken.n;
    int64_t dims[2] = { 1, n };
    void* values = maker->cell(2, dims);
    if (values) {
        for (int k = 0; k < n; k++) {
            maker->place(values, k, taken.items[k].value);
            taken.items[k].value = nullptr;
        }
    }
    plhs[0] = values ? (mxArray*)maker->result(maker->finish(values)) : nullptr;
    if (!plhs[0])
        failCall("vexax_recv_arrays", "the values could not be handed over.\n");
    if (nlhs > 1)
        plhs[1] = mxCreateCellMatrix(1, n);
    makeScalar(plhs, 2, status);
    plhs[3] = mxCreateDoubleMatrix(1, n, mxREAL);
    plhs[4] = mxCreateDoubleMatrix(1, n, mxREAL);
    for (int k = 0; k < n; k++) {
        if (nlhs > 1)
            mxSetCell(plhs[1], k, taken.items[k].name);
        mxGetPr(plhs[3])[k] = taken.items[k].src;
        mxGetPr(plhs[4])[k] = taken.items[k].tag;
    }
}
