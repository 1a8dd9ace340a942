// A task on its parent's host ends when its parent does, also in the middle
// of a long computation: the library tells it of the parent's end only by a
// message (PvmTaskExit), which it reads when the computation is done. A
// thread of its own waits on the parent process and then ends this one as
// 304 would (SIGTERM, which the interpreter acts on between statements, and
// holds back while a MEX call waits in a receive).
#include "host/args.h"
#include "host/operation.h"
#include "operations/task_process.h"
#include <pvm3.h>
#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { NOT_WATCHED = 0, WATCHED = 1 };

static bool watching;

static void* waitForParent(void* arg)
{
    struct pollfd parent = { (int)(intptr_t)arg, POLLIN, 0 };
    while (poll(&parent, 1, -1) < 0)
        ;  // interrupted: the parent still runs
    kill(getpid(), SIGTERM);
    return nullptr;
}

// The thread outlives any call and must outlive the module too: once it
// runs, this module is never unloaded (clear would leave the thread without
// its code).
static bool keepModuleLoaded(void)
{
    Dl_info self;
    if (!dladdr((void*)&waitForParent, &self) || !self.dli_fname)
        return false;
    return dlopen(self.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

// The thread takes no signal: each goes to the interpreter's own threads.
static bool startWatch(int pidfd)
{
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    bool started = pthread_create(&thread, &attr, waitForParent, (void*)(intptr_t)pidfd) == 0;
    pthread_attr_destroy(&attr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return started;
}

static int watchParent(void)
{
    if (watching)
        return WATCHED;
    int me = pvm_mytid();
    if (me < 0)
        return me;
    int parent = pvm_parent();
    if (parent < 0 || pvm_tidtohost(parent) != pvm_tidtohost(me))
        return NOT_WATCHED;  // no parent task, or one the daemons watch on another host
    int pid = processOfTask(parent);
    if (pid <= 0)
        return NOT_WATCHED;
#ifdef SYS_pidfd_open
    int pidfd = (int)syscall(SYS_pidfd_open, pid, 0);
#else
    int pidfd = -1;
#endif
    if (pidfd < 0)
        return NOT_WATCHED;  // a system without process descriptors
    // The descriptor names the process that had that id when it was opened:
    // the parent's, if the daemon still lists it under that id.
    if (processOfTask(parent) != pid || !keepModuleLoaded() || !startWatch(pidfd)) {
        close(pidfd);
        return NOT_WATCHED;
    }
    watching = true;
    return WATCHED;
}

VEXA_OP(vexax_end_with_parent)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    makeScalar(plhs, 0, watchParent());
}
