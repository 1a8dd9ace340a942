// The receives' shared steps: an interruptible wait, and what a receive does to buffers.
#pragma once
#include <sys/time.h>

struct Session;

// Waits for a matching message until `limit` (null: for ever), in slices;
// the library's result (a buffer id, 0 when nothing came in time, or an
// error). Ctrl-C pressed meanwhile ends the call through the interpreter.
int receiveMessage(Session* session, int tid, int msgtag, const struct timeval* limit);
// Tells the send-buffer owner what a receive did: the previous receive buffer
// is gone whatever the result, a buffer found is new (and, in the session,
// unread).
void afterReceive(Session* session, int previous, int rc);

// The one owner of that bookkeeping for a receive that may be interrupted:
// it is done when the operation ends, on every path.
struct ReceiveRecord {
    Session* session;
    int previous;
    int found = 0;
    ReceiveRecord(Session* s, int rbuf) : session(s), previous(rbuf) {}
    ReceiveRecord(const ReceiveRecord&) = delete;
    ReceiveRecord& operator=(const ReceiveRecord&) = delete;
    ~ReceiveRecord() { afterReceive(session, previous, found); }
};
