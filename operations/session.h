// The module's session: what outlives one call, owned by the gateway and
// handed to every operation.
#pragma once
#include "mex.h"
#include "wire/read_ahead.h"

struct Session {
    ReceiveState receive;  // whether the receive buffer is still unread
    // The header of a relayed multicast that a one-output 2005 met, kept
    // (persistent) for 2013 to hand over once.
    struct {
        mxArray* header;
        int src, tag;
    } keptRelay;
};
