// Supervised spawn: start tasks, then wait until each has joined the virtual machine.
#include "host/args.h"
#include "host/host.h"
#include "host/operation.h"
#include "host/strmat.h"
#include <pvm3.h>
#include <ctime>
#include <unistd.h>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

// Looks at the started tasks come often while a start is young (an Octave
// joins after about 0.1 s, and the pool waits on the last of them), then
// less often.
enum { SPAWN_DEADLINE = 120, QUICK_POLLS = 500, QUICK_PAUSE_US = 2000, POLL_PAUSE_US = 10000, GATEWAY_FAILED = -100 };

// What the daemon shows of one started task.
enum TaskState { TASK_STARTING, TASK_JOINED, TASK_ENDED };

// A task has joined once the daemon shows it connected. The library reports
// a task it spawned as 6 (connected 4 + spawned 2) and one that enrolled by
// itself as 4, so the connected bit is what is tested.
static bool isJoined(const struct pvmtaskinfo* t)
{
    return (t->ti_flag & 4) != 0;
}

// A task missing from the daemon's table has ended, which the daemon confirms.
static TaskState taskState(int tid, const struct pvmtaskinfo* tasks, int ntask)
{
    for (int k = 0; k < ntask; k++)
        if (tasks[k].ti_tid == tid)
            return isJoined(&tasks[k]) ? TASK_JOINED : TASK_STARTING;
    return pvm_pstat(tid) == PvmNoTask ? TASK_ENDED : TASK_STARTING;
}

// Adds up the started tasks on one host as that host's daemon shows them.
static bool countOnHost(int host, const int* tids, int n, int* joined, int* ended)
{
    int ntask = 0;
    struct pvmtaskinfo* tasks = nullptr;
    if (pvm_tasks(host, &ntask, &tasks) < 0)
        return false;
    for (int i = 0; i < n; i++) {
        if (pvm_tidtohost(tids[i]) != host)
            continue;
        TaskState state = taskState(tids[i], tasks, ntask);
        *joined += state == TASK_JOINED;
        *ended += state == TASK_ENDED;
    }
    return true;
}

static bool hostSeenBefore(const int* tids, int j)
{
    for (int i = 0; i < j; i++)
        if (pvm_tidtohost(tids[i]) == pvm_tidtohost(tids[j]))
            return true;
    return false;
}

// Counts the started tasks that have joined and those that have ended; each
// started id is counted once, whatever else runs. Only the hosts the tasks
// went to are asked: a host whose daemon stopped answering holds up every
// question put to all of them until the daemons give it up, minutes later.
static bool countTasks(const int* tids, int n, int* joined, int* ended)
{
    *joined = *ended = 0;
    for (int j = 0; j < n; j++)
        if (!hostSeenBefore(tids, j) && !countOnHost(pvm_tidtohost(tids[j]), tids, n, joined, ended))
            return false;
    return true;
}

static bool isConfirmed(int tid)
{
    int ntask = 0;
    struct pvmtaskinfo* tasks = nullptr;
    if (pvm_tasks(tid, &ntask, &tasks) < 0 || !tasks)
        return false;
    for (int k = 0; k < ntask; k++)
        if (tasks[k].ti_tid == tid && isJoined(&tasks[k]))
            return true;
    return false;
}

// The caller of an interrupted spawn never learns the ids, so the tasks go.
static void abandon(const int* tids, int n)
{
    for (int j = 0; j < n; j++)
        if (tids[j] > 0)
            pvm_kill(tids[j]);
    hostRaiseInterrupt();
}

// Between two looks at a spawn's tasks (POLLS counts them): false once the
// deadline has passed (said in a line of WHO's); Ctrl-C ends the tasks and
// the call.
static bool waitMore(time_t start, int* polls, const char* who, const int* tids, int n)
{
    if (time(nullptr) - start > SPAWN_DEADLINE) {
        mexPrintf("%s: timeout after %d seconds\n", who, SPAWN_DEADLINE);
        return false;
    }
    if (hostInterruptPending())
        abandon(tids, n);
    usleep(++*polls <= QUICK_POLLS ? QUICK_PAUSE_US : POLL_PAUSE_US);
    return true;
}

// Returns the number started once all of them joined (or at the deadline);
// when some ended before joining, as soon as that is known, the number that
// joined. Unconfirmed ids become PvmDSysErr.
int pvme_spawn(char* task, char** argv, int flag, char* where, int ntask, int* tids)
{
    int n = pvm_spawn(task, argv, flag, where, ntask, tids);
    if (n <= 0) {
        mexPrintf("pvme_spawn: pvm_spawn() failed");
        return GATEWAY_FAILED;
    }
    time_t start = time(nullptr);
    int joined = 0, ended = 0, polls = 0;
    while (!(countTasks(tids, n, &joined, &ended) && joined + ended == n)) {
        if (!waitMore(start, &polls, "pvme_spawn", tids, n))
            break;
    }
    for (int j = 0; j < n; j++)
        if (!isConfirmed(tids[j]))
            tids[j] = PvmDSysErr;
    if (ended > 0) {
        mexPrintf("pvme_spawn: %d of %d tasks ended before they joined\n", ended, n);
        return joined;
    }
    return n;
}

// Tasks started on several hosts at once: every host's share is started
// before any is waited for, so that the hosts start their tasks side by
// side, and then all of them are waited for together. A host whose tasks
// have all joined is not asked again. Fills status[g] as 306 would for
// host g alone (started, joined where some ended first, or GATEWAY_FAILED);
// tids holds each host's share in turn, unconfirmed or failed ids negative.
static void spawnOnHosts(char* task, char** argv, char** hosts, const int* counts, int nhost, int* tids, int* status)
{
    int total = 0;
    for (int g = 0; g < nhost; g++) {
        int n = counts[g] > 0 ? pvm_spawn(task, argv, PvmTaskHost, hosts[g], counts[g], tids + total) : 0;
        if (counts[g] > 0 && n <= 0)
            mexPrintf("vexax_spawn_hosts: pvm_spawn() failed on %s\n", hosts[g]);
        status[g] = n > 0 ? n : counts[g] > 0 ? GATEWAY_FAILED : 0;
        for (int j = n > 0 ? n : 0; j < counts[g]; j++)
            if (tids[total + j] > 0)
                tids[total + j] = PvmDSysErr;   // not started, whatever the library left there
        total += counts[g];
    }
    int* settled = (int*)mxCalloc(nhost ? nhost : 1, sizeof(int));
    time_t start = time(nullptr);
    int polls = 0;
    for (;;) {
        bool waiting = false;
        for (int g = 0, first = 0; g < nhost; first += counts[g], g++) {
            if (status[g] <= 0 || settled[g])
                continue;
            int joined = 0, ended = 0;
            if (countTasks(tids + first, status[g], &joined, &ended) && joined + ended == status[g])
                settled[g] = ended > 0 ? 2 : 1;
            else
                waiting = true;
        }
        if (!waiting || !waitMore(start, &polls, "vexax_spawn_hosts", tids, total))
            break;
    }
    for (int g = 0, first = 0; g < nhost; first += counts[g], g++) {
        int joined = 0;
        for (int j = 0; j < (status[g] > 0 ? status[g] : 0); j++) {
            if (isConfirmed(tids[first + j]))
                joined++;
            else
                tids[first + j] = PvmDSysErr;
        }
        if (settled[g] == 2) {
            mexPrintf("vexax_spawn_hosts: %d of %d tasks on %s ended before they joined\n", status[g] - joined,
                      status[g], hosts[g]);
            status[g] = joined;
        }
    }
}

// A spawn's argument matrix as the library takes it: a row each (cut at
// its first blank), then a null.
static char** argArgv(const mxArray* a)
{
    char* chars = argString(a, nullptr, nullptr);
    int rows = mxIsChar(a) ? (int)mxGetM(a) : 0;
    char** argv = (char**)mxCalloc((size_t)rows + 1, sizeof(char*));
    if (StrReshape(chars, argv, rows, (int)mxGetN(a)) != 0)
        failCall(nullptr, "StrReshape() failed.\n");
    return argv;
}

VEXA_OP(vexae_spawn)
{
    UNUSED_ARGS;
    const char* notTask = "vexae_spawn: task must be a single character string\n";
    char* task = argString(prhs[0], notTask, notTask);
    char** argv = argArgv(prhs[1]);
    int flag = argInt(prhs[2]);
    char* where = argString(prhs[3], nullptr, nullptr);
    int ntask = argInt(prhs[4]);
    if (ntask < 0)
        failArgument(306, 6, "ntask", "0 or more");
    int* tids = (int*)mxCalloc(ntask ? ntask : 1, sizeof(int));
    mxArray* s = makeScalar(plhs, 0, 0);
    // The library takes an empty name as no name at all and crashes on it.
    if (!task[0]) {
        printArgument(306, 2, "task", "a name, not empty");
        setScalar(s, PvmBadParam);
    } else {
        setScalar(s, pvme_spawn(task, argv, flag, where, ntask, tids));
    }
    int2mat(tids, ntask, &plhs[1]);
}

enum { MOST_HOSTS = 4096, MOST_PER_HOST = 4096 };

// [status, tids] = vexa(2003, task, argv, hosts, counts): COUNTS(g) tasks on
// the host named by row g of HOSTS, all hosts started at once (see
// spawnOnHosts); STATUS a row, one entry per host, as 306 gives it.
VEXA_OP(vexax_spawn_hosts)
{
    UNUSED_ARGS;
    if (!mxIsChar(prhs[0]) || mxGetM(prhs[0]) > 1)
        failArgument(2003, 2, "task", "a string of one row");
    char* task = argString(prhs[0], nullptr, nullptr);
    char** argv = argArgv(prhs[1]);
    if (!mxIsChar(prhs[2]) || mxGetM(prhs[2]) > MOST_HOSTS)
        failArgument(2003, 4, "hosts", "a character matrix of at most 4096 rows, a name a row");
    char** hosts = nullptr;
    uint64_t rowsRead = 0;
    if (strmat2str(prhs[2], &hosts, &rowsRead) != 0)
        failArgument(2003, 4, "hosts", "a character matrix of at most 4096 rows, a name a row");
    int nhost = (int)rowsRead;
    int ncount = 0;
    int* counts = argTidList(prhs[3], 2003, 5, "counts", &ncount);
    if (ncount != nhost)
        failArgument(2003, 5, "counts", "one count for each host");
    int total = 0;
    for (int g = 0; g < nhost; g++) {
        if (!hosts[g][0])
            failArgument(2003, 4, "hosts", "a name in every row");
        if (counts[g] < 0 || counts[g] > MOST_PER_HOST)
            failArgument(2003, 5, "counts", "whole numbers from 0 to 4096");
        total += counts[g];
    }
    int* tids = (int*)mxCalloc(total ? total : 1, sizeof(int));
    int* status = (int*)mxCalloc(nhost ? nhost : 1, sizeof(int));
    if (!task[0]) {
        printArgument(2003, 2, "task", "a name, not empty");
        for (int g = 0; g < nhost; g++)
            status[g] = PvmBadParam;
    } else {
        spawnOnHosts(task, argv, hosts, counts, nhost, tids, status);
    }
    plhs[0] = mxCreateDoubleMatrix(1, nhost, mxREAL);
    double* out = mxGetPr(plhs[0]);
    for (int g = 0; g < nhost; g++)
        out[g] = status[g];
    int2mat(tids, total, &plhs[1]);
}
