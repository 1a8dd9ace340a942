// Supervised spawn: start tasks, then wait until each has joined the virtual machine.
#include "gateway/args.h"
#include "gateway/operations.h"
#include "gateway/strmat.h"
#include <pvm3.h>
#include <ctime>
#include <unistd.h>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

enum { SPAWN_DEADLINE = 120, POLL_PAUSE_US = 10000, GATEWAY_FAILED = -100 };

// A task has joined once the daemon shows it connected. The library reports
// a task it spawned as 6 (connected 4 + spawned 2) and one that enrolled by
// itself as 4, so the connected bit is what is tested.
static bool isJoined(const struct pvmtaskinfo* t)
{
    return (t->ti_flag & 4) != 0;
}

static int countJoined(const int* tids, int n)
{
    int ntask = 0;
    struct pvmtaskinfo* tasks = nullptr;
    if (pvm_tasks(0, &ntask, &tasks) < 0 || !tasks)
        return 0;
    int count = 0;
    for (int j = 0; j < n; j++)
        for (int k = 0; k < ntask; k++)
            if (isJoined(&tasks[k]) && (tasks[k].ti_tid == tids[j] || tasks[k].ti_ptid == tids[j]))
                count++;
    return count;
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

int pvme_spawn(char* task, char** argv, int flag, char* where, int ntask, int* tids)
{
    int n = pvm_spawn(task, argv, flag, where, ntask, tids);
    if (n <= 0) {
        mexPrintf("pvme_spawn: pvm_spawn() failed");
        return GATEWAY_FAILED;
    }
    time_t start = time(nullptr);
    for (;;) {
        bool late = time(nullptr) - start > SPAWN_DEADLINE;
        if (countJoined(tids, n) == n) {
            if (late)
                mexPrintf("pvme_spawn: timeout after %d seconds\n", SPAWN_DEADLINE);
            break;
        }
        usleep(POLL_PAUSE_US);
        if (late) {
            mexPrintf("pvme_spawn: timeout after %d seconds\n", SPAWN_DEADLINE);
            break;
        }
    }
    for (int j = 0; j < n; j++)
        if (!isConfirmed(tids[j]))
            tids[j] = PvmDSysErr;
    return n;
}

// Reads a character input into a zero-filled buffer of rows * columns + 1 bytes.
static char* readChars(const mxArray* a)
{
    size_t bytes = mxGetM(a) * mxGetN(a) + 1;
    char* text = (char*)mxCalloc(bytes, 1);
    if (mxIsChar(a) && mxGetString(a, text, bytes) != 0)
        text[0] = '\0';
    return text;
}

VEXA_OP(vexae_spawn)
{
    UNUSED_ARGS;
    if (!isSingleRowChar(prhs[0]))
        mexErrMsgTxt("vexae_spawn: task must be a single character string\n");
    char* task = readChars(prhs[0]);
    char* chars = readChars(prhs[1]);
    int rows = mxIsChar(prhs[1]) ? (int)mxGetM(prhs[1]) : 0;
    int cols = (int)mxGetN(prhs[1]);
    char** argv = (char**)mxCalloc((size_t)rows + 1, sizeof(char*));
    if (StrReshape(chars, argv, rows, cols) != 0)
        mexErrMsgTxt("StrReshape() failed.\n");
    int flag = argInt(prhs[2]);
    char* where = readChars(prhs[3]);
    int ntask = argInt(prhs[4]);
    if (ntask < 0)
        mexErrMsgTxt("vexae_spawn: ntask must not be negative\n");
    int* tids = (int*)mxCalloc(ntask ? ntask : 1, sizeof(int));
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvme_spawn(task, argv, flag, where, ntask, tids));
    int2mat(tids, ntask, &plhs[1]);
}
