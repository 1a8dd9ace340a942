// The daemon's life: start, halt, and whether this process is a member.
#include "control/daemon.h"
#include "control/hostfiles.h"
#include "host/private_files.h"
#include "host/args.h"
#include "host/exit_hooks.h"
#include "host/host.h"
#include "host/host_lines.h"
#include "host/operation.h"
#include "host/strmat.h"
#include "wire/library_reports.h"
#include "wire/send_buffer.h"
#include <pvm3.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

enum { GATEWAY_FAILED = -100, HOST_FILE_LIMIT = 1 << 20 };

static void pvmeAtExitpvmhalt(void)
{
    mexPrintf("pvmeAtExitpvmhalt(): this process is dying or losing its linkage to PVM.\n"
              "It has started PVM, but not halted.\nPossibly PVM is still running.\n");
}

// Leaving the virtual machine, or losing it: the library has freed every
// buffer, and the daemon's socket it was started with (pvm_start_pvmd sets
// PVMSOCK) names a daemon that is gone, which the library would try alone
// when this process next enrols.
static void forgetDaemon(void)
{
    unsetenv("PVMSOCK");
    allBuffersGone();
}

// The library keeps answering with the task id it had once its daemon has
// gone. When the daemon does not know this task any more, the stale
// enrolment is dropped (with the halt warning of a daemon started here,
// which is gone with it), so that what follows meets the real state.
static bool dropStaleEnrolment(int tid)
{
    if (tid < 0 || pvm_pstat(tid) != PvmSysErr)
        return false;
    pvm_exit();
    forgetDaemon();
    if (atExitIsSubscribed(pvmeAtExitpvmhalt))
        atExitUnsubscribe(pvmeAtExitpvmhalt);
    return true;
}

static void checkEnrolment(void)
{
    if (pvmmytid < 0)
        return;
    int report = silenceReports();
    dropStaleEnrolment(pvmmytid);
    restoreReports(report);
}

// Whether something accepts connections at the socket a daemon's address
// file names ("/tmp/pvmtmp<pid>.0", or "<hex address>:<hex port>").
static bool daemonAnswers(const char* address)
{
    int fd = -1, rc = -1;
    if (address[0] == '/') {
        struct sockaddr_un un;
        memset(&un, 0, sizeof un);
        un.sun_family = AF_UNIX;
        if (strlen(address) >= sizeof un.sun_path)
            return true;  // not understood: left alone
        strcpy(un.sun_path, address);
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        rc = fd < 0 ? -1 : connect(fd, (struct sockaddr*)&un, sizeof un);
    } else {
        unsigned host, port;
        if (sscanf(address, "%x:%x", &host, &port) != 2)
            return true;
        struct sockaddr_in in;
        memset(&in, 0, sizeof in);
        in.sin_family = AF_INET;
        in.sin_addr.s_addr = htonl(host);
        in.sin_port = htons((uint16_t)port);
        fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        rc = fd < 0 ? -1 : connect(fd, (struct sockaddr*)&in, sizeof in);
    }
    bool refused = rc != 0 && (errno == ECONNREFUSED || errno == ENOENT);
    if (fd >= 0)
        close(fd);
    return !refused;
}

// The library's folder for its own files (PVM_TMP, else /tmp).
static const char* libraryFolder(void)
{
    const char* dir = getenv("PVM_TMP");
    return dir && *dir ? dir : "/tmp";
}

// Where the daemon of this virtual machine leaves its address, as the
// library names it: <folder>/pvmd.<uid>[.<PVM_VMID>]. False when it does not fit.
static bool daemonFilePath(char path[PATH_BUFFER])
{
    const char* vmid = getenv("PVM_VMID");
    int n = vmid ? snprintf(path, PATH_BUFFER, "%s/pvmd.%d.%s", libraryFolder(), (int)getuid(), vmid)
                 : snprintf(path, PATH_BUFFER, "%s/pvmd.%d", libraryFolder(), (int)getuid());
    return n >= 0 && n < PATH_BUFFER;
}

enum { ADDRESS_BUFFER = 256 };

// The daemon's address file (daemonFilePath) and the address it holds,
// its line end cut: 1 read, 0 no such file, -1 refused or a name that does
// not fit.
static int readDaemonAddress(char path[PATH_BUFFER], char address[ADDRESS_BUFFER])
{
    if (!daemonFilePath(path))
        return -1;
    int found = readOwnFile(path, address, ADDRESS_BUFFER);
    if (found == 1)
        address[strcspn(address, "\r\n")] = '\0';
    return found;
}

// A daemon killed outright leaves its address file, and PVMSOCK in the
// environment of a process that started it (and of programs it starts).
// An enrolled process learns of the loss at its next call, which fails at
// once; but the library, asked to enrol again, retries that socket for
// seconds with a line printed at each try. Known gone: this process is not
// enrolled and nothing accepts connections at the socket (the pid in its
// name is no guide: a daemon started on another host forks after it made
// its socket). A PVMSOCK naming a gone daemon is dropped here.
bool daemonKnownGone(void)
{
    if (pvmmytid > 0)
        return false;
    const char* sock = getenv("PVMSOCK");
    if (sock && *sock && !daemonAnswers(sock))
        forgetDaemon();  // the file may name a daemon started since
    sock = getenv("PVMSOCK");
    if (sock)
        return false;
    char path[PATH_BUFFER], address[ADDRESS_BUFFER];
    return readDaemonAddress(path, address) == 1 && address[0] && !daemonAnswers(address);
}

// A daemon killed outright leaves its address file, and the library then
// takes any start for a second daemon (PvmDupHost) although none runs. The
// file is removed only when it is this user's and nothing answers at the
// socket it names; the dead daemon's socket file goes with it.
static void removeStaleDaemonFiles(void)
{
    char path[PATH_BUFFER], address[ADDRESS_BUFFER];
    if (readDaemonAddress(path, address) != 1)
        return;
    if (!address[0] || daemonAnswers(address))
        return;
    struct stat st;
    if (address[0] == '/' && lstat(address, &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid())
        unlink(address);
    unlink(path);
}

void checkLibraryFiles(void)
{
    char path[PATH_BUFFER], text[PATH_BUFFER + 400];
    struct stat st;
    // The library connects to whatever daemon the address file names, and
    // with PVM_VMID unset its name is fixed: anyone who makes it first could
    // pose as this user's daemon.
    if (daemonFilePath(path) && lstat(path, &st) == 0 && !(S_ISREG(st.st_mode) && ownedPrivately(&st))) {
        snprintf(text, sizeof text,
                 "%s names the daemon to join but is %s: PVM would trust it. Remove it (as its owner, or root), "
                 "or set PVM_VMID to a name of your own", path,
                 S_ISLNK(st.st_mode) ? "a link" : st.st_uid != geteuid() ? "another user's file"
                 : !S_ISREG(st.st_mode) ? "no regular file" : "writable by others");
        failCallWithId("vexa:foreignDaemon", text);
    }
    // The library names this process's own files after its pid
    // (pvmtmp<pid>.<n>) and gives up when one is there: here, not enrolled,
    // any such file is left by an ended process that had this pid.
    char prefix[40];
    snprintf(prefix, sizeof prefix, "pvmtmp%06d.", (int)getpid());
    DIR* dir = opendir(libraryFolder());
    if (!dir)
        return;
    while (struct dirent* e = readdir(dir)) {
        if (strncmp(e->d_name, prefix, strlen(prefix)) != 0)
            continue;
        snprintf(path, sizeof path, "%s/%s", libraryFolder(), e->d_name);
        if (lstat(path, &st) != 0)
            continue;
        if (st.st_uid == geteuid() && !S_ISDIR(st.st_mode)) {
            unlink(path);
            continue;
        }
        closedir(dir);
        snprintf(text, sizeof text,
                 "%s, another user's (or a folder), is in the way: PVM names this process's files so and cannot "
                 "enrol it. Remove it (as its owner, or root)", path);
        failCallWithId("vexa:staleFile", text);
    }
    closedir(dir);
}

enum { START_INTERRUPTED = -1 };  // no library status is -1

// Waiting for the host file's hosts the way the library does it with its block
// flag (it asks the daemon to add the first host again until the answer is no
// longer PvmAlready, then takes PvmDupHost as done), with pauses that end on
// Ctrl-C: the library's own wait cannot be interrupted.
static int awaitHosts(void)
{
    int nhost = 0, narch = 0;
    struct pvmhostinfo* hosts = nullptr;
    if (pvm_config(&nhost, &narch, &hosts) < 0 || !hosts || nhost < 1)
        return 0;
    char* first = hosts[0].hi_name;
    for (int pause = 1;; pause = pause < 8 ? pause * 2 : 8) {
        int report = silenceReports();
        int rc = pvm_addhosts(&first, 1, nullptr);
        restoreReports(report);
        if (rc == PvmDupHost)
            return 0;
        if (rc != PvmAlready)
            return rc;
        for (int slice = 0; slice < pause * 5; slice++) {
            if (hostInterruptPending())
                return START_INTERRUPTED;
            usleep(200000);
        }
    }
}

// The daemon is forked from this thread and keeps its signal mask, and Octave
// blocks SIGCHLD, SIGTERM and others here: a daemon started with that mask
// never reaps the tasks it spawned. It is started with nothing blocked.
static int startDaemon(int argc, char** argv, int block)
{
    sigset_t none, previous;
    sigemptyset(&none);
    bool masked = pthread_sigmask(SIG_SETMASK, &none, &previous) == 0;
    int rc = pvm_start_pvmd(argc, argv, 0);
    if (masked)
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return rc == 0 && block ? awaitHosts() : rc;
}

// The halt warning belongs to a daemon started here, also when Ctrl-C ended
// the wait for its hosts (it runs then, still adding them).
static int afterStart(int rc)
{
    if (rc != 0 && rc != START_INTERRUPTED)
        return rc;
    if (atExitSubscribe(pvmeAtExitpvmhalt) < 0) {
        mexPrintf("pvmestartpvmd(): atExitSubscribed() failed.\n");
        return GATEWAY_FAILED;
    }
    if (rc == START_INTERRUPTED)
        hostRaiseInterrupt();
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

// Host lines given inline, or the default host file's text, go to a fresh
// private file, which is removed before the call returns.
static int startFromCopy(int count, char** lines, const char* text, size_t length, int block)
{
    char name[PATH_BUFFER];
    if (writeTemporaryHostFile(name, count, lines, text, length) != 0)
        return GATEWAY_FAILED;
    char* argv[2] = { name, nullptr };
    int rc = startDaemon(1, argv, block);
    bool interrupted = rc == START_INTERRUPTED;
    if ((rc == 0 || interrupted) && atExitSubscribe(pvmeAtExitpvmhalt) < 0) {
        mexPrintf("pvmestartpvmd(): atExitSubscribed() failed.\n");
        rc = GATEWAY_FAILED;
    }
    if (remove(name) != 0) {
        mexPrintf("pvme_start_pvmd(): remove() failed.\n");
        return GATEWAY_FAILED;
    }
    if (interrupted)
        hostRaiseInterrupt();
    return rc;
}

// The default host file lies at a predictable name in a shared directory, and
// its lines can name programs to run (ep=, dx=): it is read only when it is a
// regular file of this user, and the daemon gets a private copy, so nothing
// can be swapped in between. A missing file is an empty host file.
static int startFromDefault(int block)
{
    char path[PATH_BUFFER];
    if (!defaultConfigPath(path, "pvme_start_pvmd"))
        return GATEWAY_FAILED;
    char* text = (char*)mxCalloc(HOST_FILE_LIMIT, 1);
    int found = readOwnFile(path, text, HOST_FILE_LIMIT);
    if (found < 0) {
        mexPrintf("pvme_start_pvmd(): %s is not a regular file of this user (or over 1 MB): "
                  "remove it and write it again with 106.\n", path);
        mxFree(text);
        return GATEWAY_FAILED;
    }
    int rc = startFromCopy(0, nullptr, text, strlen(text), block);
    mxFree(text);
    return rc;
}

int pvme_start_pvmd(int count, char** args, int block)
{
    checkEnrolment();
    if (pvmmytid < 0) {
        daemonKnownGone();
        removeStaleDaemonFiles();
    }
    if (count == 0)
        return afterStart(startDaemon(0, args, block));
    if (count == 1 && strcmp(args[0], "d") == 0)
        return startFromDefault(block);
    if (isReadable(args[count - 1]))
        return afterStart(startDaemon(count, args, block));
    if (strcmp(args[0], "d") == 0) {
        mexPrintf("pvme_start_pvmd(): damon startup failed\n");
        return GATEWAY_FAILED;
    }
    requireSafeHostLines(105, args, count);
    return startFromCopy(count, args, nullptr, 0, block);
}

// Halting makes the daemon send SIGTERM to every task, this one included.
// Octave takes SIGTERM in a watcher thread while the interpreter thread blocks
// it, so ignoring it is not enough: it is also unblocked in this thread, which
// lets the kernel discard it instead of leaving it pending.
int pvme_halt(void)
{
    checkEnrolment();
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
    // The daemon is gone: leaving quietly, not asking it to let us go.
    int report = silenceReports();
    pvm_exit();
    restoreReports(report);
    forgetDaemon();
    return 0;
}

// Whether this process is, or can at once become, a member. A daemon known
// to be gone is not asked for (the library's retries take seconds and print
// a line each), also after a stale enrolment with it is dropped.
int pvme_running(void)
{
    char path[PATH_BUFFER], address[ADDRESS_BUFFER];
    if (pvmmytid <= 0 && !getenv("PVMSOCK") && readDaemonAddress(path, address) == 0)
        return 0;  // no daemon to join: the library would only print that it found none
    if (daemonKnownGone())
        return 0;
    int tid = pvm_mytid();
    if (dropStaleEnrolment(tid))
        tid = daemonKnownGone() ? -1 : pvm_mytid();
    return tid >= 0 ? 1 : 0;
}

VEXA_OP(vexae_halt)
{
    UNUSED_ARGS;
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvme_halt());
}

// A daemon started here that is meant to outlive this process (vexa_start's
// Persist): its halt warning is withdrawn, so that leaving it running on
// purpose prints no alarm at exit. 1 when the warning was there, else 0.
VEXA_OP(vexax_keep_daemon)
{
    UNUSED_ARGS;
    mxArray* s = makeScalar(plhs, 0, 0);
    int had = atExitIsSubscribed(pvmeAtExitpvmhalt);
    if (had && atExitUnsubscribe(pvmeAtExitpvmhalt) != 0)
        failCall("vexax_keep_daemon", "the halt warning could not be withdrawn.\n");
    setScalar(s, had ? 1 : 0);
}

VEXA_OP(vexae_start_pvmd)
{
    UNUSED_ARGS;
    char** args;
    uint64_t count;
    if (strmat2str(prhs[0], &args, &count) != 0)
        failCall("vexae_start_pvmd", "strmat2str failed.\n");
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
        failCall("vexae_default_config", "strmat2str() failed.\n");
    requireSafeHostLines(106, lines, (int)count);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvme_default_config((int)count, lines));
}

VEXA_OP(vexae_running)
{
    UNUSED_ARGS;
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvme_running());
}
