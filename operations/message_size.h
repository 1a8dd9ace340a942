// The size of the active receive buffer, the bound for every count read from it.
#pragma once
#include <cstdint>

// Bytes of a message that came from another task. A buffer this task packed
// itself (made the receive buffer with pvm_setrbuf) has no length yet in the
// library, and its contents are our own: it is not bounded (INT64_MAX).
int64_t receivedMessageBytes(void);
