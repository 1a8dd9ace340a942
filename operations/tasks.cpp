// Task operations: spawn, export, catch output, kill, leave, signal, notify.
#include "host/args.h"
#include "host/operation.h"
#include "host/strmat.h"
#include "wire/send_buffer.h"
#include <cstdio>  // before pvm3.h, which declares pvm_catchout only with stdio
#include <pvm3.h>
#include <cstdint>

#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

VEXA_OP(vexa_spawn)
{
    UNUSED_ARGS;
    char** task;
    uint64_t taskRows;
    if (strmat2str(prhs[0], &task, &taskRows) != 0)
        failCall("vexa_spawn", "strmat2str failed.\n");
    char** argv;
    if (strmat2strnull(prhs[1], &argv) != 0)
        failCall("vexa_spawn", "strmat2strnull failed.\n");
    int flag = argInt(prhs[2]);
    char** where;
    uint64_t whereRows;
    if (strmat2str(prhs[3], &where, &whereRows) != 0)
        failCall("vexa_spawn", "strmat2str failed.\n");
    int ntask = argInt(prhs[4]);
    // The count sizes both the id array and slot 2, so it cannot be negative.
    if (ntask < 0)
        failArgument(300, 6, "ntask", "0 or more");
    int* tids = (int*)mxCalloc(ntask ? ntask : 1, sizeof(int));
    mxArray* s = makeScalar(plhs, 0, 0);
    // The library takes an empty name as no name at all and crashes on it.
    if (taskRows == 0 || !task[0] || !task[0][0]) {
        printArgument(300, 2, "task", "a name, not empty");
        setScalar(s, PvmBadParam);
    } else {
        setScalar(s, pvm_spawn(task[0], argv, flag, where[0], ntask, tids));
    }
    if (int2mat(tids, ntask, &plhs[1]) != 0)
        failCall("vexa_spawn", "int2mat failed.\n");
}

// 301 and 302: one environment-variable name.
static void exportOperation(mxArray* plhs[], const mxArray* name, int (*call)(const char*),
                            const char* who)
{
    char msg[120];
    snprintf(msg, sizeof msg, "%s(): expected single string as input\n", who);
    char* text = argString(name, msg, msg);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, call(text));
}

static int exportName(const char* name) { return pvm_export((char*)name); }
static int unexportName(const char* name) { return pvm_unexport((char*)name); }

VEXA_OP(vexa_export) { UNUSED_ARGS; exportOperation(plhs, prhs[0], exportName, "vexa_export"); }
VEXA_OP(vexa_unexport) { UNUSED_ARGS; exportOperation(plhs, prhs[0], unexportName, "vexa_unexport"); }

// Caught output of child tasks goes to this process's stdout, where Octave shows it.
VEXA_OP(vexa_catchout)
{
    (void)nlhs;
    mxArray* s = makeScalar(plhs, 0, 0);
    FILE* stream = nullptr;
    if (nrhs >= 1) {
        if (argInt(prhs[0]) != 0)  // NaN reads as INT_MIN, so as on
            stream = stdout;
    }
    setScalar(s, pvm_catchout(stream));
}

// The library reads `count` ids for the kinds that take a list (task exit and
// host delete), so a count beyond the list is refused rather than read past it.
VEXA_OP(vexa_notify)
{
    UNUSED_ARGS;
    int what = argInt(prhs[0]);
    int msgtag = argInt(prhs[1]);
    int count = argInt(prhs[2]);
    int listed;
    int* tids = argTidList(prhs[3], 501, 5, "tids", &listed);
    int kind = what & ~PvmNotifyCancel;
    bool readsList = kind == PvmTaskExit || kind == PvmHostDelete;
    if (readsList && count > listed)
        failArgument(501, 4, "count", "at most the number of task ids given");
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvm_notify(what, msgtag, count, tids));
    mxFree(tids);
}

// Leaving frees every message buffer, so nothing kept for one is needed any more.
VEXA_OP(vexa_exit)
{
    UNUSED_ARGS;
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvm_exit());
    allBuffersGone();
}
