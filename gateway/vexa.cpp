// The gateway's entry point: read the code, check the input count from the
// code table, run the operation on private slots, hand over what the caller asked for.
#include "control/daemon.h"
#include "host/args.h"
#include "host/exit_hooks.h"
#include "host/host.h"
#include "gateway/operations.h"
#include "operations/session.h"
#include "wire/library_reports.h"
#include "wire/library_sockets.h"
#include <pvm3.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

// Run as root without PVM_ALLOW_ROOT, the library ends the whole process the
// first time it enrols it, the interpreter and its workspace with it. Those
// codes give the library's status for a failed enrolment instead.
static bool libraryWouldEndProcess(const CodeRow* row)
{
    return row->statusSlot > 0 && geteuid() == 0 && !getenv("PVM_ALLOW_ROOT");
}

// A daemon killed outright: each call that would enrol this process has the
// library retry its socket for seconds, a printed line at each try. Those
// codes give the library's status for a lost daemon at once instead; the
// start (which clears what the dead daemon left) and the membership question
// (which answers no) see to it themselves.
static bool daemonIsGone(const CodeRow* row)
{
    enum { START = 105, RUNNING = 107 };
    return row->statusSlot > 0 && row->code != START && row->code != RUNNING && daemonKnownGone();
}

static void vexaAtExitWarning(void)
{
    mexPrintf("vexaAtExitWarning(): this Matlab instance is dying or losing its\n"
              "linkage to PVM in an unexpected way.\n"
              "Possibly your Corvid/PVM system is now in an undefined state.\n");
}

VEXA_OP(pvme_link)
{
    (void)nlhs; (void)plhs; (void)nrhs; (void)prhs;
    if (mexIsLocked())
        return;
    mexLock();
    if (atExitSubscribe(vexaAtExitWarning) < 0)
        failCall("pvme_link", "atExitSubscribe() failed.\nThis is a bug probably. Please report it.\n");
}

VEXA_OP(pvme_unlink)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    mxArray* status = makeScalar(plhs, 0, 0);
    if (mexIsLocked()) {
        mexUnlock();
        if (atExitUnsubscribe(vexaAtExitWarning) < 0)
            failCall("pvme_unlink", "atExitUnsubscribe() failed.\nThis is a bug probably. Please report it.\n");
        setScalar(status, 0);
    }
}

// For a task, which has no prompt: the functions it calls from now on are
// read again where their files were edited.
VEXA_OP(vexax_recheck_files)
{
    (void)nlhs; (void)plhs; (void)nrhs; (void)prhs;
    hostRecheckFunctionFiles();
}

// The first input a call leaves out, named from its row: "vexa(800):
// argument 3 (msgtag) must be given".
[[noreturn]] static void failMissing(const CodeRow* row, int nrhs)
{
    const char* name = row->args;
    for (int k = 1; k < nrhs; k++)  // the name of input nrhs after the code
        name = strchr(name, ',') + 2;
    const char* end = strchr(name, ',');
    char what[64];
    snprintf(what, sizeof what, "%.*s", end ? (int)(end - name) : (int)strlen(name), name);
    char expected[96];
    snprintf(expected, sizeof expected, "given: %s reads %d input%s after the code", row->name, row->inputs,
             row->inputs == 1 ? "" : "s");
    failArgument(row->code, nrhs + 1, what, expected);
}

// The module's one session, handed to every operation.
static Session session;

// Octave gives plhs exactly max(nlhs, 1) entries and raises an error for a
// requested output left unassigned: operations write into `slots`, and only
// the caller's slots are handed over, each one filled.
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    if (nrhs < 1)
        failArgument(NO_CODE, 1, "the operation code", "given: call vexa(code, ...); see help vexa");
    // A character's code would select an operation ('h' is 104, the halt).
    if (!mxIsNumeric(prhs[0]))
        failArgument(NO_CODE, 1, "the operation code", "a number: call vexa(code, ...); see help vexa");
    int code = scalarToInt(argDouble(prhs[0]));
    const CodeRow* row = findOperation(code);
    if (!row)
        failCall(nullptr, "Function not implemented on this platform or unknown operation code.\n");
    if (nrhs - 1 < row->inputs)
        failMissing(row, nrhs);

    // Also when the operation raises an error or is interrupted.
    struct SocketsKept {
        ~SocketsKept() { keepLibrarySocketsFromChildren(); }
    } socketsKept;
    mxArray* slots[MAX_SLOTS] = { nullptr };
    if (libraryWouldEndProcess(row)) {
        mexPrintf("%s(): PVM does not run as root: set PVM_ALLOW_ROOT=1 or run as an ordinary user.\n", row->name);
        makeScalar(slots, row->statusSlot - 1, PvmSysErr);
    } else if (daemonIsGone(row)) {
        makeScalar(slots, row->statusSlot - 1, PvmSysErr);
    } else {
        if (row->statusSlot > 0 && pvmmytid < 0)
            checkLibraryFiles();
        row->fn(&session, nlhs, slots, nrhs - 1, prhs + 1);
        if (row->statusSlot > 0)
            noteEnrolment();
    }

    int handed = nlhs > 1 ? nlhs : 1;
    for (int k = 0; k < handed; k++) {
        mxArray* filled = k < row->slots ? slots[k] : nullptr;
        plhs[k] = filled || k >= nlhs ? filled : mxCreateDoubleMatrix(0, 0, mxREAL);
    }
    for (int k = handed; k < row->slots; k++)
        if (slots[k])
            mxDestroyArray(slots[k]);
}
