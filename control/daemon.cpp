// Virtual machine control: the default host file, daemon start, halt, membership.
#include "gateway/args.h"
#include "gateway/exit_hooks.h"
#include "gateway/operations.h"
#include "gateway/strmat.h"
#include "operations/inplace_keep.h"
#include <pvm3.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

enum { PATH_BUFFER = 272, GATEWAY_FAILED = -100 };

static void pvmeAtExitpvmhalt(void)
{
    mexPrintf("pvmeAtExitpvmhalt(): this process is dying or losing its linkage to PVM.\n"
              "It has started PVM, but not halted.\nPossibly PVM is still running.\n");
}

static const char* temporaryDirectory(void)
{
    const char* dir = getenv("TEMP");
    return dir ? dir : getenv("TMP");
}

// USERNAME is the Windows name of the variable; here USER and then the
// password database stand in when it is unset.
static const char* userName(void)
{
    const char* user = getenv("USERNAME");
    if (!user)
        user = getenv("USER");
    if (!user) {
        struct passwd* pw = getpwuid(geteuid());
        user = pw ? pw->pw_name : "unknown";
    }
    return user;
}

// The default host file's path, from TEMP (or TMP) and the user name; false
// after printing `who`'s line when there is no directory or the path does not
// fit the buffer.
static bool defaultConfigPath(char path[PATH_BUFFER], const char* who)
{
    const char* dir = temporaryDirectory();
    if (!dir) {
        mexPrintf("%s(): no TEMP or TMP set .\n", who);
        return false;
    }
    int n = snprintf(path, PATH_BUFFER, "%s/pvmedefconf.%s", dir, userName());
    if (n < 0 || n >= PATH_BUFFER) {
        mexPrintf("%s(): sprintf() failed.\n", who);
        return false;
    }
    return true;
}

// The default host file lies at a predictable name in a shared directory:
// never follow a link there, and write only a regular file of our own.
static FILE* openDefaultConfig(const char* path)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        ftruncate(fd, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, "w");
    if (!f)
        close(fd);
    return f;
}

static int writeLines(FILE* f, int count, char** lines)
{
    for (int i = 0; i < count; i++)
        if (fprintf(f, "%s\n", lines[i]) < 0)
            return -1;
    return 0;
}

int pvme_default_config(int count, char** lines)
{
    char path[PATH_BUFFER];
    if (!defaultConfigPath(path, "pvme_default_config"))
        return GATEWAY_FAILED;
    FILE* f = openDefaultConfig(path);
    if (!f) {
        mexPrintf("pvme_default_config(): fopen() failed.\n");
        return GATEWAY_FAILED;
    }
    if (writeLines(f, count, lines) != 0) {
        mexPrintf("pvme_default_config(): fprintf() failed.\n");
        fclose(f);
        return GATEWAY_FAILED;
    }
    if (fclose(f) != 0) {
        mexPrintf("pvme_default_config(): fclose() failed.\n");
        return GATEWAY_FAILED;
    }
    return 0;
}

// The daemon is forked from this thread and keeps its signal mask, and Octave
// blocks SIGCHLD, SIGTERM and others here: a daemon started with that mask
// never reaps the tasks it spawned. It is started with nothing blocked.
static int startDaemon(int argc, char** argv, int block)
{
    sigset_t none, previous;
    sigemptyset(&none);
    bool masked = pthread_sigmask(SIG_SETMASK, &none, &previous) == 0;
    int rc = pvm_start_pvmd(argc, argv, block);
    if (masked)
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return rc;
}

static int afterStart(int rc)
{
    if (rc != 0)
        return rc;
    if (atExitSubscribe(pvmeAtExitpvmhalt) < 0) {
        mexPrintf("pvmestartpvmd(): atExitSubscribed() failed.\n");
        return GATEWAY_FAILED;
    }
    return 0;
}

static bool isReadable(const char* path)
{
    FILE* f = fopen(path, "r");
    if (!f)
        return false;
    fclose(f);
    return true;
}

// Host lines given inline go to a fresh file made exclusively (mode 0600),
// which is removed before the call returns.
static int startFromLines(int count, char** lines, int block)
{
    const char* dir = getenv("TMPDIR");
    if (!dir || !*dir)
        dir = P_tmpdir;
    char name[PATH_BUFFER];
    int n = snprintf(name, sizeof name, "%s/pvmehostsXXXXXX", dir);
    int fd = (n >= 0 && n < PATH_BUFFER) ? mkstemp(name) : -1;
    if (fd < 0) {
        mexPrintf("pvme_start_pvmd(): tmpnam() failed");
        return GATEWAY_FAILED;
    }
    FILE* f = fdopen(fd, "w+");
    if (!f) {
        close(fd);
        remove(name);
        mexPrintf("pvme_start_pvmd(): fopen() failed");
        return GATEWAY_FAILED;
    }
    if (writeLines(f, count, lines) != 0) {
        mexPrintf("pvme_start_pvmd(): fprintf() failed.\n");
        fclose(f);
        remove(name);
        return GATEWAY_FAILED;
    }
    fclose(f);
    char* argv[2] = { name, nullptr };
    int rc = startDaemon(1, argv, block);
    if (rc == 0 && atExitSubscribe(pvmeAtExitpvmhalt) < 0) {
        mexPrintf("pvmestartpvmd(): atExitSubscribed() failed.\n");
        rc = GATEWAY_FAILED;
    }
    if (remove(name) != 0) {
        mexPrintf("pvme_start_pvmd(): remove() failed.\n");
        return GATEWAY_FAILED;
    }
    return rc;
}

int pvme_start_pvmd(int count, char** args, int block)
{
    if (count == 0)
        return afterStart(startDaemon(0, args, block));
    if (count == 1 && strcmp(args[0], "d") == 0) {
        char path[PATH_BUFFER];
        if (!defaultConfigPath(path, "pvme_start_pvmd"))
            return GATEWAY_FAILED;
        char* argv[2] = { path, nullptr };
        return afterStart(startDaemon(1, argv, block));
    }
    if (isReadable(args[count - 1]))
        return afterStart(startDaemon(count, args, block));
    if (strcmp(args[0], "d") == 0) {
        mexPrintf("pvme_start_pvmd(): damon startup failed\n");
        return GATEWAY_FAILED;
    }
    return startFromLines(count, args, block);
}

// Halting makes the daemon send SIGTERM to every task, this one included.
// Octave takes SIGTERM in a watcher thread while the interpreter thread blocks
// it, so ignoring it is not enough: it is also unblocked in this thread, which
// lets the kernel discard it instead of leaving it pending.
int pvme_halt(void)
{
    if (atExitIsSubscribed(pvmeAtExitpvmhalt) && atExitUnsubscribe(pvmeAtExitpvmhalt) != 0) {
        mexPrintf("pvme_halt(): atExitUnsubscribe() failed\n");
        return GATEWAY_FAILED;
    }
    struct sigaction ignore, previous;
    memset(&ignore, 0, sizeof ignore);
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigset_t term, previousMask;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    if (sigaction(SIGTERM, &ignore, &previous) != 0) {
        mexPrintf("pvme_halt(): signal() failed\n");
        return GATEWAY_FAILED;
    }
    if (pthread_sigmask(SIG_UNBLOCK, &term, &previousMask) != 0) {
        sigaction(SIGTERM, &previous, nullptr);
        mexPrintf("pvme_halt(): signal() failed\n");
        return GATEWAY_FAILED;
    }
    int rc = pvm_halt();
    bool restored = pthread_sigmask(SIG_SETMASK, &previousMask, nullptr) == 0;
    restored = sigaction(SIGTERM, &previous, nullptr) == 0 && restored;
    if (!restored) {
        mexPrintf("pvme_halt(): signal() failed\n");
        return GATEWAY_FAILED;
    }
    if (rc < 0) {
        mexPrintf("pvme_halt(): pvm_halt() failed\n");
        return rc;
    }
    pvm_exit();
    // The library keeps the halted daemon's socket in PVMSOCK (pvm_start_pvmd
    // sets it), and would try only that one when this process next enrols.
    unsetenv("PVMSOCK");
    return 0;
}

// The library keeps answering with the task id it had once its daemon has
// gone, so a member is also asked about itself; when that fails the stale
// enrolment is dropped (with the dead daemon's socket and the halt warning
// of a daemon started here, which is gone with it) and the question is asked
// again, which finds a daemon that runs now, if any.
int pvme_running(void)
{
    int tid = pvm_mytid();
    if (tid >= 0 && pvm_pstat(tid) == PvmSysErr) {
        pvm_exit();
        unsetenv("PVMSOCK");
        releaseAllKept();
        if (atExitIsSubscribed(pvmeAtExitpvmhalt))
            atExitUnsubscribe(pvmeAtExitpvmhalt);
        tid = pvm_mytid();
    }
    return tid >= 0 ? 1 : 0;
}

VEXA_OP(vexae_halt)
{
    UNUSED_ARGS;
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = pvme_halt();
    setScalar(s, rc);
    if (rc == 0)
        releaseAllKept();
}

VEXA_OP(vexae_start_pvmd)
{
    UNUSED_ARGS;
    char** args;
    uint64_t count;
    if (strmat2str(prhs[0], &args, &count) != 0)
        mexErrMsgTxt("vexae_start_pvmd(): strmat2str failed.\n");
    int block = argInt(prhs[1]);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvme_start_pvmd((int)count, args, block));
}

VEXA_OP(vexae_default_config)
{
    UNUSED_ARGS;
    char** lines;
    uint64_t count;
    if (strmat2str(prhs[0], &lines, &count) != 0)
        mexErrMsgTxt("vexae_default_config(): strmat2str() failed.\n");
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvme_default_config((int)count, lines));
}

VEXA_OP(vexae_running)
{
    UNUSED_ARGS;
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvme_running());
}
