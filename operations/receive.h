// The receives' shared steps: an interruptible wait, and what a receive does to buffers.
#pragma once
#include <sys/time.h>

// Waits for a matching message until `limit` (null: for ever), in slices;
// the library's result (a buffer id, 0 when nothing came in time, or an
// error). Ctrl-C pressed meanwhile ends the call through the interpreter.
int receiveMessage(int tid, int msgtag, const struct timeval* limit);
// Tells the send-buffer owner what a receive did: the previous receive buffer
// is gone whatever the result, a buffer found is new.
void afterReceive(int previous, int rc);

// The one owner of that bookkeeping for a receive that may be interrupted:
// it is done when the operation ends, on every path.
struct ReceiveRecord {
    int previous;
    int found = 0;
    explicit ReceiveRecord(int rbuf) : previous(rbuf) {}
    ReceiveRecord(const ReceiveRecord&) = delete;
    ReceiveRecord& operator=(const ReceiveRecord&) = delete;
    ~ReceiveRecord() { afterReceive(previous, found); }
};
