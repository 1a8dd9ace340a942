// The gateway's code table: one row per operation code. One-call operations
// name their shape and library call; the others, their own function.
#include "gateway/operations.h"
#include "operations/one_call.h"
#include <pvm3.h>

// inputs: the count read (303 reads its one input only when it is there, so
// 0), then their names, for the error of a call that gives fewer; slots: how
// many output slots the operation fills; then, where it is not slot 1, the
// status slot (0: the code never enrols this process).
static constexpr CodeRow codeTable[] = {
    { 101, "vexa_addhosts", vexa_addhosts, 1, "hosts", 2 },
    { 102, "vexa_delhosts", vexa_delhosts, 1, "hosts", 2 },
    { 104, "vexae_halt", vexae_halt, 0, "", 1 },
    { 105, "vexae_start_pvmd", vexae_start_pvmd, 2, "arguments, block", 1 },
    { 106, "vexae_default_config", vexae_default_config, 1, "lines", 1, 0 },
    { 107, "vexae_running", vexae_running, 0, "", 1 },
    { 110, "vexa_newcontext", withNoInput<pvm_newcontext>, 0, "", 1 },
    { 111, "vexa_getcontext", withNoInput<pvm_getcontext>, 0, "", 1 },
    { 112, "vexa_setcontext", withInt<pvm_setcontext>, 1, "context", 1 },
    { 113, "vexa_freecontext", withInt<pvm_freecontext>, 1, "context", 1 },
    { 200, "vexa_getopt", withInt<pvm_getopt>, 1, "option", 1, 0 },
    { 201, "vexa_setopt", withTwoInts<pvm_setopt>, 2, "option, value", 1, 0 },
    { 300, "vexa_spawn", vexa_spawn, 5, "task, argv, flag, where, ntask", 2 },
    { 301, "vexa_export", vexa_export, 1, "name", 1 },
    { 302, "vexa_unexport", vexa_unexport, 1, "name", 1 },
    { 303, "vexa_catchout", vexa_catchout, 0, "", 1 },
    { 304, "vexa_kill", withInt<pvm_kill>, 1, "tid", 1 },
    { 305, "vexa_exit", vexa_exit, 0, "", 1 },
    { 306, "vexae_spawn", vexae_spawn, 5, "task, argv, flag, where, ntask", 2 },
    { 400, "vexa_mytid", withNoInput<pvm_mytid>, 0, "", 1 },
    { 401, "vexa_parent", withNoInput<pvm_parent>, 0, "", 1 },
    { 402, "vexa_pstat", withInt<pvm_pstat>, 1, "tid", 1 },
    { 403, "vexa_mstat", vexa_mstat, 1, "host", 1 },
    { 404, "vexa_config", vexa_config, 0, "", 7 },
    { 405, "vexa_tasks", vexa_tasks, 1, "where", 8 },
    { 406, "vexa_tidtohost", withInt<pvm_tidtohost>, 1, "tid", 1 },
    { 407, "vexa_perror", vexa_perror, 1, "text", 1, 0 },
    { 408, "vexa_archcode", vexa_archcode, 1, "arch", 1 },
    { 409, "vexa_getfds", vexa_getfds, 0, "", 2 },
    { 410, "vexa_version", vexa_version, 0, "", 1, 0 },
    { 500, "vexa_sendsig", withTwoInts<pvm_sendsig>, 2, "tid, signal", 1 },
    { 501, "vexa_notify", vexa_notify, 4, "what, msgtag, count, tids", 1 },
    { 600, "vexa_initsend", vexa_initsend, 1, "encoding", 1 },
    { 601, "vexa_mkbuf", vexa_mkbuf, 1, "encoding", 1 },
    { 602, "vexa_getsbuf", withNoInput<pvm_getsbuf>, 0, "", 1 },
    { 603, "vexa_getrbuf", withNoInput<pvm_getrbuf>, 0, "", 1 },
    { 604, "vexa_setsbuf", withInt<pvm_setsbuf>, 1, "bufid", 1 },
    { 605, "vexa_setrbuf", vexa_setrbuf, 1, "bufid", 1 },
    { 606, "vexa_bufinfo", vexa_bufinfo, 1, "bufid", 4 },
    { 607, "vexa_freebuf", vexa_freebuf, 1, "bufid", 1 },
    { 700, "vexa_pkdouble", vexa_pkdouble, 3, "values, nitem, stride", 1 },
    { 701, "vexa_pkstr", vexa_pkstr, 1, "text", 1 },
    { 702, "vexa_pkint", vexa_pkint, 3, "values, nitem, stride", 1 },
    { 703, "vexa_upkdouble", vexa_upkdouble, 2, "nitem, stride", 2 },
    { 704, "vexa_upkstr", vexa_upkstr, 0, "", 2 },
    { 705, "vexa_upkint", vexa_upkint, 2, "nitem, stride", 2 },
    { 706, "vexae_pkarray", vexae_pkarray, 2, "value, name", 1 },
    { 707, "vexae_upkarray", vexae_upkarray, 0, "", 3, 3 },
    { 708, "vexae_upkarray_name", vexae_upkarray_name, 0, "", 2, 2 },
    { 709, "vexae_upkarray_rest", vexae_upkarray_rest, 0, "", 2, 2 },
    { 710, "vexa_pkfloat", vexa_pkfloat, 3, "values, nitem, stride", 1 },
    { 711, "vexa_upkfloat", vexa_upkfloat, 2, "nitem, stride", 2 },
    { 800, "vexa_send", vexa_send, 2, "tid, msgtag", 1 },
    { 801, "vexa_recv", vexa_recv, 2, "tid, msgtag", 1 },
    { 806, "vexa_mcast", vexa_mcast, 2, "tids, msgtag", 1 },
    { 807, "vexa_probe", withTwoInts<pvm_probe>, 2, "tid, msgtag", 1 },
    { 808, "vexa_nrecv", vexa_nrecv, 2, "tid, msgtag", 1 },
    { 809, "vexa_trecv", vexa_trecv, 4, "tid, msgtag, seconds, microseconds", 1 },
    { 901, "vexa_putinfo", vexa_putinfo, 3, "name, bufid, flags", 1 },
    { 902, "vexa_recvinfo", vexa_recvinfo, 3, "name, index, flags", 1 },
    { 903, "vexa_delinfo", vexa_delinfo, 3, "name, index, flags", 1 },
    { 904, "vexa_getmboxinfo", vexa_getmboxinfo, 1, "pattern", 7 },
    { 1302, "pvme_link", pvme_link, 0, "", 0, 0 },
    { 1303, "pvme_unlink", pvme_unlink, 0, "", 1, 0 },
    // Extensions of our own: a range apart from the library's codes.
    { 2000, "vexax_send_array", vexax_send_array, 3, "tid, msgtag, value", 1 },
    { 2001, "vexax_recv_array", vexax_recv_array, 2, "tid, msgtag", 5, 3 },
    { 2002, "vexax_recv_arrays", vexax_recv_arrays, 3, "tid, msgtag, most", 5, 3 },
    { 2003, "vexax_spawn_hosts", vexax_spawn_hosts, 4, "task, argv, hosts, counts", 2 },
    { 2004, "vexax_send_checked", vexax_send_checked, 0, "", 1, 0 },
    { 2005, "vexax_recv_checked", vexax_recv_checked, 0, "", 3, 0 },
    { 2006, "vexax_recheck_files", vexax_recheck_files, 0, "", 0, 0 },
    { 2007, "vexax_end_with_parent", vexax_end_with_parent, 0, "", 1 },
    { 2008, "vexax_lend", vexax_lend, 1, "value", 2, 0 },
    { 2009, "vexax_borrow", vexax_borrow, 4, "tid, address, class id, dims", 2, 2 },
    { 2010, "vexax_keep_freed_memory", vexax_keep_freed_memory, 2, "mmap threshold, trim threshold", 1, 0 },
    { 2011, "vexax_borrow_many", vexax_borrow_many, 2, "tids, tickets", 2, 2 },
    { 2012, "vexax_lend_many", vexax_lend_many, 2, "cell, least bytes", 2, 0 },
    { 2013, "vexax_kept_relay_header", vexax_kept_relay_header, 0, "", 3, 0 },
    { 2014, "vexax_private_path", vexax_private_path, 2, "kind, name", 2, 0 },
    { 2015, "vexax_keep_daemon", vexax_keep_daemon, 0, "", 1, 0 },
};

// Both are plain int constants, so they work at compile time and compare with signed indices.
// Codes below 2000 count as the library's, 1302 and 1303 among them.
enum { CODE_COUNT = sizeof codeTable / sizeof codeTable[0], EXTENSIONS_FROM = 2000 };

// Runs at compile time, for the assertion below. Each comparison yields a bool that adds 1 or 0,
// so code 1303 is counted and code 2000 is not.
static constexpr int libraryCodes(void)
{
    int n = 0;
    for (const CodeRow& row : codeTable)
        n += row.code < EXTENSIONS_FROM;
    return n;
}
// Adding or removing a row below 2000 stops the build until this number is changed with it, so
// such a row cannot slip in or get lost unnoticed. Rows from 2000 up leave the count alone.
static_assert(libraryCodes() == 64, "the gateway has 64 operation codes besides its extensions");

// Counts one name for a text that is not empty, plus one for each comma: "tid, msgtag" gives 2, ""
// and null give 0. Spaces do not count, so "tid, address, class id, dims" gives 4. A name must
// therefore hold no comma of its own.
static constexpr int nameCount(const char* names)
{
    int n = names && *names ? 1 : 0;
    // The pointer is tested before it is read, so null names end the loop at once.
    for (const char* c = names; c && *c; c++)
        n += *c == ',';
    return n;
}

// The lookup is a binary search, the dispatcher hands over `slots` slots and
// names a missing input from `args`.
static constexpr bool tableIsSound(void)
{
    for (int i = 0; i < CODE_COUNT; i++) {
        // The first row has no row before it to compare with. Equal codes are refused as well as
        // falling ones: of two rows with one code, the search would return whichever it met first
        // and the other could not be relied on.
        if (i > 0 && codeTable[i - 1].code >= codeTable[i].code)
            return false;
        // mexFunction keeps an array of MAX_SLOTS pointers and reads it up to the row's slot
        // count, so a larger number here would read past its end.
        if (codeTable[i].slots < 0 || codeTable[i].slots > MAX_SLOTS)
            return false;
        // failMissing steps from name to name by looking for the next comma; with fewer names than
        // inputs it would run out of commas and go on from a null pointer. It skips two characters
        // at each step, so write one space after every comma. Code 303 passes with 0 inputs and
        // "".
        if (nameCount(codeTable[i].args) != codeTable[i].inputs)
            return false;
    }
    return true;
}
// Checked while compiling, so a row out of place fails the build and the gateway needs no check of
// the table at run time.
static_assert(tableIsSound(), "codes in increasing order, slots within MAX_SLOTS, a name for each input");

// Halves the range of rows until the code is met or the range is empty, which takes at most 7
// looks at 80 rows. For 103 it looks at 607, 400, 113, 106, 102 and 104, then lo is 2 and hi is 1
// and the search ends. The row returned belongs to the static table: it stays valid between calls
// and is not to be freed.
const CodeRow* findOperation(int code)
{
    // The bounds are signed because hi can fall to -1: a code below 101, such as the INT_MIN that
    // scalarToInt gives for NaN, moves hi down until row 0 is refused too. An unsigned hi would
    // wrap round to a huge index.
    int lo = 0, hi = CODE_COUNT - 1;
    while (lo <= hi) {
        // The sum is at most 79 + 79, far from overflowing an int.
        int mid = (lo + hi) / 2;
        if (codeTable[mid].code == code)
            return &codeTable[mid];
        // The row at mid has been ruled out, so both branches leave it outside the new range. That
        // makes the range shrink at every turn; keeping mid in it could repeat the same look
        // without end.
        if (codeTable[mid].code < code)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    // On null, mexFunction ends the call with its text for an unknown operation code, before any
    // operation has run.
    return nullptr;
}
