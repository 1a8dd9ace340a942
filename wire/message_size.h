// The size of the active receive buffer, the bound for every count read from it.
#pragma once
#include <cstdint>

// Bytes of the active receive buffer, whoever packed it: the library knows the
// length of a message from another task and of a buffer this task packed
// (an in-place buffer, which reports 0, cannot be read back anyway).
int64_t receivedMessageBytes(void);
