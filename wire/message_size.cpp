// Bound for counts read from the receive buffer.
#include "wire/message_size.h"
#include <pvm3.h>

int64_t receivedMessageBytes(void)
{
    int bytes = 0, tag = 0, tid = 0;
    if (pvm_getrbuf() <= 0)
        return 0;  // what is read next fails with the library's own status
    if (pvm_bufinfo(pvm_getrbuf(), &bytes, &tag, &tid) < 0 || bytes < 0)
        return 0;
    return bytes;
}
