// The receives' shared steps: an interruptible wait, and what a receive does to buffers.
#pragma once
#include <sys/time.h>

enum { RECEIVE_INTERRUPTED = -1 };  // no library status is -1

// Waits for a matching message until `limit` (null: for ever), in slices, and
// returns RECEIVE_INTERRUPTED when Ctrl-C was pressed meanwhile; otherwise
// the library's result (a buffer id, 0 when nothing came in time, or an error).
int receiveWaiting(int tid, int msgtag, const struct timeval* limit);
// Tells the send-buffer owner what a receive did: the previous receive buffer
// is gone whatever the result, a buffer found is new.
void afterReceive(int previous, int rc);
