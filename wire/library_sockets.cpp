// The library's sockets (to this host's daemon, and the direct routes to
// other tasks) are not handed to programs this process starts. A program
// left running by system() would otherwise hold them open: the daemon would
// not see this process end (nor notify its exit, so a pool's workers would
// outlive it), and the task at the other end of a route would not see the
// route close.
#include "wire/library_sockets.h"
#include "wire/library_reports.h"
#include <pvm3.h>
#include <fcntl.h>

void keepLibrarySocketsFromChildren(void)
{
    if (pvmmytid <= 0)
        return;  // asking for the sockets would enrol this process
    int* fds = nullptr;
    int n = pvm_getfds(&fds);
    for (int k = 0; k < n; k++) {
        int flags = fcntl(fds[k], F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            fcntl(fds[k], F_SETFD, flags | FD_CLOEXEC);
    }
}
