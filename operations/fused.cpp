// Codes of our own (2000 and up): a whole message in one call each way, which
// halves the calls, and so the interpreter's cost, of a small message.
#include "gateway/args.h"
#include "gateway/operations.h"
#include "operations/receive.h"
#include "operations/send_buffer.h"
#include "transport/array_block.h"
#include <pvm3.h>
#include <cmath>

enum { NO_MESSAGE_IN_TIME = 1 };

// vexa(2000, tid, tag, value[, name[, encoding]]): a new send buffer of the
// encoding (default 0), the value as one array block, sent to tid, or to every
// id of a list. Status 0, or the first negative status.
VEXA_OP(vexax_send_array)
{
    (void)nlhs;
    int msgtag = argInt(prhs[1]);
    const char* name = nrhs > 3 ? argString(prhs[3], "vexax_send_array(): the name must be one string\n",
                                            "vexax_send_array(): the name must be text\n") : "";
    int encoding = nrhs > 4 ? argInt(prhs[4]) : PvmDataDefault;
    int ntask;
    int* tids = argTidList(prhs[0], "vexax_send_array()", &ntask);
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = newSendBuffer(encoding);
    if (rc > 0)
        rc = pvme_pkarray(prhs[2], name);
    if (rc >= 0)
        rc = handOverStaged(pvm_getsbuf());
    if (rc >= 0)
        rc = ntask == 1 ? pvm_send(tids[0], msgtag) : pvm_mcast(tids, ntask, msgtag);
    setScalar(s, rc > 0 ? 0 : rc);
}

// [value, name, status, src, tag] = vexa(2001, tid, tag[, seconds]): waits
// for a message (for ever without seconds or when they are negative), which
// becomes the receive buffer, and unpacks one array. Status 0, 1 when no
// message came in time (value and name empty), or a negative status.
VEXA_OP(vexax_recv_array)
{
    (void)nlhs;
    int tid = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    double seconds = nrhs > 2 ? argDouble(prhs[2]) : -1;
    if (std::isnan(seconds))
        seconds = 0;
    mxArray* status = makeScalar(plhs, 2, 0);
    struct timeval limit;
    bool timed = seconds >= 0;
    if (timed) {
        double whole = seconds > 2147483647.0 ? 2147483647.0 : seconds;
        limit.tv_sec = (long)whole;
        limit.tv_usec = (long)((whole - (double)limit.tv_sec) * 1e6);
    }
    int buf = receiveMessage(tid, msgtag, timed ? &limit : nullptr);
    int bytes = 0, src = 0, tag = 0;
    if (buf <= 0) {
        setScalar(status, buf == 0 ? NO_MESSAGE_IN_TIME : buf);
    } else {
        pvm_bufinfo(buf, &bytes, &tag, &src);
        char* name = nullptr;
        setScalar(status, pvme_upkarray(&plhs[0], &name));
        plhs[1] = mxCreateString(name ? name : "");
        if (name)
            mxFree(name);
    }
    makeScalar(plhs, 3, src);
    makeScalar(plhs, 4, tag);
}
