// The steps of a whole message in one call, shared by the codes of our own
// that send or receive one array.
#pragma once
#include "mex.h"
#include <sys/time.h>

struct Session;

enum { NO_MESSAGE_IN_TIME = 1 };

// A new send buffer of the encoding, the value as one array block, sent to
// the task or to every task of the list: 0 or the first negative status.
int sendArray(const int* tids, int ntask, int msgtag, const mxArray* value, const char* name, int encoding);

// How a receive of one array ended: 0, NO_MESSAGE_IN_TIME or a negative
// status, and the message's sender and tag.
struct ReceivedArray {
    int status, src, tag;
    bool relayed;  // its array is named RELAYED_NAME: a multicast handed on by its receivers
};
// The name of the array a relayed multicast's first message carries (vexa_mcast's "Relay").
extern const char RELAYED_NAME[];
// Waits until `limit` (null: for ever) for a matching message, which becomes
// the receive buffer, and unpacks its array into *value (and its name into
// *name, when name is not null and a message came).
ReceivedArray receiveArray(Session* session, int tid, int msgtag, const struct timeval* limit, mxArray** value,
                           mxArray** name);

// A wait of `seconds` (NaN as 0) as `limit` filled, or null (for ever) for
// negative seconds; waitLimit reads them from optional input k (none: for ever).
struct timeval* secondsLimit(double seconds, struct timeval* limit);
struct timeval* waitLimit(int nrhs, const mxArray* prhs[], int k, struct timeval* limit);
