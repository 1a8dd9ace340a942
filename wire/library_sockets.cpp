// The library's sockets (to this host's daemon, and the direct routes to
// other tasks) are not handed to programs this process starts. A program
// left running by system() would otherwise hold them open: the daemon would
// not see this process end (nor notify its exit, so a pool's workers would
// outlive it), and the task at the other end of a route would not see the
// route close.
//
// A route this process asked for was made through a socket file of its own
// (pvmtmp<pid>.<n> in PVM's temporary folder), which the library removes
// when the route closes, and never if the process is killed: once the route
// is open the file serves nothing, so it goes then (the library numbers the
// files on, so the name is never that of a later request).
#include "wire/library_sockets.h"
#include "wire/library_reports.h"
#include <pvm3.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static void removeOwnRouteFile(int fd)
{
    struct sockaddr_un address;
    socklen_t length = sizeof address;
    memset(&address, 0, sizeof address);
    if (getsockname(fd, (struct sockaddr*)&address, &length) != 0 || address.sun_family != AF_UNIX)
        return;
    address.sun_path[sizeof address.sun_path - 1] = '\0';
    const char* slash = strrchr(address.sun_path, '/');
    const char* name = slash ? slash + 1 : address.sun_path;
    char own[32];
    snprintf(own, sizeof own, "pvmtmp%06d.", (int)getpid());
    if (strncmp(name, own, strlen(own)) == 0)
        unlink(address.sun_path);
}

void keepLibrarySocketsFromChildren(void)
{
    if (pvmmytid <= 0)
        return;  // asking for the sockets would enrol this process
    int* fds = nullptr;
    int n = pvm_getfds(&fds);
    for (int k = 0; k < n; k++) {
        int flags = fcntl(fds[k], F_GETFD);
        if (flags < 0 || (flags & FD_CLOEXEC))
            continue;  // seen before
        fcntl(fds[k], F_SETFD, flags | FD_CLOEXEC);
        if (k > 0)
            removeOwnRouteFile(fds[k]);
    }
}
