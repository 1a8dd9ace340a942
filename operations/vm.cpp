// Virtual machine, context, option and information operations: one library call each.
#include "host/args.h"
#include "host/host_lines.h"
#include "host/operation.h"
#include "host/strmat.h"
#include <pvm3.h>

// Each operation reads its inputs from prhs by position and leaves the argument counts unused.
// Where a status is returned, its slot is made holding 0 first, then overwritten with what the
// library call returns.
#define UNUSED_ARGS (void)nlhs; (void)nrhs; (void)prhs

// 101 and 102 share their steps; only the library call and the messages differ,
// and 101's names, which the daemon passes on to a remote shell, are checked.
typedef int (*HostsCall)(char**, int, int*);

// Turns the rows of names into a C string list, hands it to call, and returns the overall status
// in slot 0 and one int per host in slot 1. A checkedCode of 0 skips the name check.
static void hostsOperation(mxArray* plhs[], const mxArray* names, HostsCall call,
                           const char* convertFailed, const char* columnFailed, int checkedCode)
{
    char** list;
    uint64_t count;
    if (strmat2str(names, &list, &count) != 0)
        failCall(nullptr, convertFailed);
    // This has to stay ahead of the call below, which hands the names to the library.
    if (checkedCode)
        requireSafeHostLines(checkedCode, list, (int)count);
    // At least one int is requested, so an empty list still gives the call a real buffer. The zero
    // fill means entries the call leaves untouched come out as 0.
    int* results = (int*)mxCalloc(count ? count : 1, sizeof(int));
    mxArray* status = makeScalar(plhs, 0, 0);
    // A negative status does not end the operation; the per-host column is still built.
    setScalar(status, call(list, (int)count, results));
    if (int2mat(results, (int)count, &plhs[1]) != 0)
        failCall(nullptr, columnFailed);
}

VEXA_OP(vexa_addhosts)
{
    UNUSED_ARGS;
    hostsOperation(plhs, prhs[0], pvm_addhosts, "vexa_addhosts(): strmat2str failed.\n",
                   "vexa_addhosts(): int2mat failed.\n", 101);
}

VEXA_OP(vexa_delhosts)
{
    UNUSED_ARGS;
    hostsOperation(plhs, prhs[0], pvm_delhosts, "vexa_delhosts(): strmat2str failed.\n",
                   "vexa_delhosts(): int2mat failed.\n", 0);
}



VEXA_OP(vexa_mstat)
{
    UNUSED_ARGS;
    const char* refused = "vexa_mstat():single string input expected\n";
    char* host = argString(prhs[0], refused, refused);
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvm_mstat(host));
}

// A column of one int field of `count` records.
template <typename Record, typename Field>
static mxArray* fieldColumn(const Record* records, int count, Field field)
{
    // With count 0 this is an empty 0-by-1 column and the loop never reads records, which may then
    // be null.
    mxArray* column = mxCreateDoubleMatrix(count, 1, mxREAL);
    double* p = mxGetPr(column);
    for (int i = 0; i < count; i++)
        p[i] = records[i].*field;
    return column;
}

// A character matrix, one row per record, of one string field.
template <typename Record>
static mxArray* fieldRows(const Record* records, int count, char* Record::*field)
{
    const char** rows = (const char**)mxCalloc(count ? count : 1, sizeof(char*));
    // A null field becomes an empty string, because the matrix builder below reads a string for
    // every row.
    for (int i = 0; i < count; i++)
        rows[i] = records[i].*field ? records[i].*field : "";
    return mxCreateCharMatrixFromStrings(count, rows);
}

VEXA_OP(vexa_config)
{
    UNUSED_ARGS;
    int nhost = 0, narch = 0;
    struct pvmhostinfo* hosts = nullptr;
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = pvm_config(&nhost, &narch, &hosts);
    setScalar(s, rc);
    // Zeroing the count on failure keeps the field helpers off a null array. It comes before slot
    // 1 is filled, so that slot agrees with the row count of slots 3 to 6.
    if (rc < 0 || !hosts)
        nhost = 0;
    makeScalar(plhs, 1, nhost);
    makeScalar(plhs, 2, narch);
    plhs[3] = fieldColumn(hosts, nhost, &pvmhostinfo::hi_tid);
    plhs[4] = fieldRows(hosts, nhost, &pvmhostinfo::hi_name);
    plhs[5] = fieldRows(hosts, nhost, &pvmhostinfo::hi_arch);
    plhs[6] = fieldColumn(hosts, nhost, &pvmhostinfo::hi_speed);
}

VEXA_OP(vexa_tasks)
{
    UNUSED_ARGS;
    int where = argInt(prhs[0]);
    int ntask = 0;
    struct pvmtaskinfo* tasks = nullptr;
    mxArray* s = makeScalar(plhs, 0, 0);
    int rc = pvm_tasks(where, &ntask, &tasks);
    setScalar(s, rc);
    // As in vexa_config, a failed call yields a count of 0 and empty columns, while slot 0 keeps
    // the negative code.
    if (rc < 0 || !tasks)
        ntask = 0;
    makeScalar(plhs, 1, ntask);
    plhs[2] = fieldColumn(tasks, ntask, &pvmtaskinfo::ti_tid);
    plhs[3] = fieldColumn(tasks, ntask, &pvmtaskinfo::ti_ptid);
    plhs[4] = fieldColumn(tasks, ntask, &pvmtaskinfo::ti_host);
    plhs[5] = fieldColumn(tasks, ntask, &pvmtaskinfo::ti_flag);
    plhs[6] = fieldRows(tasks, ntask, &pvmtaskinfo::ti_a_out);
    plhs[7] = fieldColumn(tasks, ntask, &pvmtaskinfo::ti_pid);  // the files a task leaves are named so
}

VEXA_OP(vexa_perror)
{
    UNUSED_ARGS;
    // Only a char matrix of several rows stops here, such as a 2-by-3 one; an input that is not
    // char goes on to argString.
    if (mxIsChar(prhs[0]) && mxGetM(prhs[0]) > 1)
        failArgument(407, 2, "text", "a string of one row");
    char* text = argString(prhs[0], nullptr, "vexa_perror(): mxGetString() failed");
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvm_perror(text));
}

VEXA_OP(vexa_archcode)
{
    UNUSED_ARGS;
    if (mxIsChar(prhs[0]) && mxGetM(prhs[0]) > 1)
        failArgument(408, 2, "arch", "a string of one row");
    char* arch = argString(prhs[0], nullptr, "vexa_archcode(): mxGetString() failed");
    mxArray* s = makeScalar(plhs, 0, 0);
    setScalar(s, pvm_archcode(arch));
}

// An error leaves a negative count: slot 2 is then an empty 0-by-1 column.
VEXA_OP(vexa_getfds)
{
    UNUSED_ARGS;
    int* fds = nullptr;
    int n = pvm_getfds(&fds);
    makeScalar(plhs, 0, n);
    // With n = 3 and a filled pointer, three rows are copied; with n = -14, slot 0 holds -14 and
    // no descriptor is read.
    int rows = (n > 0 && fds) ? n : 0;
    int2mat(fds, rows, &plhs[1]);
}

VEXA_OP(vexa_version)
{
    UNUSED_ARGS;
    // str2strmat takes a list of strings, so the single version string is wrapped in an array of
    // one.
    const char* version[1] = { pvm_version() };
    if (str2strmat(version, 1, &plhs[0]) != 0)
        failCall("vexa_version", "str2strmat() failed.");
}
