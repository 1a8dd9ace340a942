// Large arrays between two tasks of one host without the sockets: the owner
// tells the other task where its array's elements are (2008), and that one
// copies them straight out of the owner's memory (2009), as the system lets
// one process of a user read another's: one copy, where a message costs
// four and the kernel's buffers. The owner keeps the array unchanged until
// the reader is done; the reader names the owner by its task id, so the
// process read is the one the daemon lists for it, and checks class and
// size before it makes anything. Memory that is not there gives a status.
#include "host/args.h"
#include "host/host.h"
#include "host/operation.h"
#include "operations/task_process.h"
#include "wire/array_block.h"
#include <pvm3.h>
#include <sys/uio.h>
#include <cerrno>
#include <cmath>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

enum { MOST_DIMS = 32 };
// The most arrays one call of 2011 reads.
enum { MOST_BORROWED = 1 << 20 };
// No array of the host's holds more bytes than this.
static const double MOST_BYTES = 9007199254740992.0;  // 2^53

static bool lendableClass(int classId)
{
    return classId == mxLOGICAL_CLASS || (classId >= mxDOUBLE_CLASS && classId <= mxUINT64_CLASS);
}

// Where the elements of a value are kept, or null when it cannot be lent:
// not a real full numeric or logical array, empty, or a host that cannot tell.
static const void* lentData(const mxArray* value)
{
    return mxGetNumberOfElements(value) > 0 ? hostLentData(value) : nullptr;
}

static mxArray* address(const void* data)
{
    mxArray* at = mxCreateNumericMatrix(1, 1, mxUINT64_CLASS, mxREAL);
    *(uint64_t*)mxGetData(at) = (uint64_t)(uintptr_t)data;
    return at;
}

// [at, class] = vexa(2008, value): where the elements of value are kept (a
// uint64 address, 0 when it cannot be lent) and its class id. The address
// holds while the caller keeps the value and leaves it unchanged.
VEXA_OP(vexax_lend)
{
    (void)nlhs; (void)nrhs;
    plhs[0] = address(lentData(prhs[0]));
    makeScalar(plhs, 1, hostClassId(prhs[0]));
}

// [tickets, lent] = vexa(2012, c, least_bytes): the elements of cell c that
// 2008 lends and that hold least_bytes or more: lent their indices (a row),
// tickets a 1-by-k cell of structures with fields at (2008's address), cls
// (its class id) and dims (the element's size), as 2011 takes them. Nothing
// for any other value.
VEXA_OP(vexax_lend_many)
{
    (void)nlhs; (void)nrhs;
    const mxArray* c = prhs[0];
    double least = mxIsNumeric(prhs[1]) && mxGetNumberOfElements(prhs[1]) == 1 ? elementAsDouble(prhs[1], 0) : 0;
    size_t n = mxIsCell(c) ? mxGetNumberOfElements(c) : 0;
    std::vector<size_t> lent;
    std::vector<const void*> data;
    for (size_t k = 0; k < n; k++) {
        const mxArray* e = mxGetCell(c, k);
        if (!e || (double)mxGetNumberOfElements(e) * (double)mxGetElementSize(e) < least)
            continue;
        const void* at = lentData(e);
        if (at) {
            lent.push_back(k);
            data.push_back(at);
        }
    }
    static const char* fields[] = { "at", "cls", "dims" };
    plhs[0] = mxCreateCellMatrix(1, lent.size());
    plhs[1] = mxCreateDoubleMatrix(1, lent.size(), mxREAL);
    for (size_t j = 0; j < lent.size(); j++) {
        const mxArray* e = mxGetCell(c, lent[j]);
        mxArray* ticket = mxCreateStructMatrix(1, 1, 3, fields);
        mxSetField(ticket, 0, "at", address(data[j]));
        mxSetField(ticket, 0, "cls", mxCreateDoubleScalar(hostClassId(e)));
        mwSize ndim = mxGetNumberOfDimensions(e);
        const mwSize* dims = mxGetDimensions(e);
        mxArray* size = mxCreateDoubleMatrix(1, ndim, mxREAL);
        for (mwSize d = 0; d < ndim; d++)
            mxGetPr(size)[d] = (double)dims[d];
        mxSetField(ticket, 0, "dims", size);
        mxSetCell(plhs[0], j, ticket);
        mxGetPr(plhs[1])[j] = (double)(lent[j] + 1);
    }
}

// The library's status for what the system said of a read.
static int readStatus(int error)
{
    switch (error) {
    case EPERM:
    case EACCES:
    case ENOSYS:
        return PvmDenied;  // this system lets no task read another's memory
    case ESRCH:
        return PvmNoTask;
    default:
        return PvmBadMsg;  // not there: the owner let it go
    }
}

// `bytes` from `at` in process `pid` into `into`, in one thread: 0 or a status.
static int readPart(int pid, uint64_t at, char* into, size_t bytes)
{
    size_t done = 0;
    while (done < bytes) {
        struct iovec local = { into + done, bytes - done };
        struct iovec remote = { (void*)(uintptr_t)(at + done), bytes - done };
        ssize_t got = process_vm_readv(pid, &local, 1, &remote, 1, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return readStatus(got < 0 ? errno : EFAULT);
        done += (size_t)got;
    }
    return 0;
}

// A read of many arrays goes in pieces of at most PIECE_BYTES, taken by up
// to BORROW_THREADS threads at once: one thread alone copies a few GB/s, and
// less into pages it faults in on the way; here eight together reach the
// memory's pace. Between rounds of ROUND_BYTES, Ctrl-C is heard.
static const size_t PIECE_BYTES = (size_t)2 << 20;
static const size_t ROUND_BYTES = (size_t)256 << 20;
enum { BORROW_THREADS = 8 };

struct Borrowed {
    int pid;
    uint64_t at;
    char* into;
    size_t bytes;
    int classId;
    int status;
};

struct Piece {
    Borrowed* whole;
    size_t from, bytes;
};

// The pieces side by side: each thread takes the next one left; a thread
// that could not be started leaves its share to the others.
static void readPieces(std::vector<Piece>& pieces)
{
    if (pieces.empty())
        return;
    std::atomic<size_t> next(0);
    std::vector<int> status(pieces.size(), 0);
    auto work = [&] {
        for (size_t i; (i = next++) < pieces.size();) {
            const Piece& p = pieces[i];
            status[i] = readPart(p.whole->pid, p.whole->at + p.from, p.whole->into + p.from, p.bytes);
        }
    };
    // A thread for each whole piece's worth of bytes: starting one costs
    // more than a small copy.
    size_t bytes = 0;
    for (const Piece& p : pieces)
        bytes += p.bytes;
    size_t helpers = bytes / PIECE_BYTES < (size_t)BORROW_THREADS ? bytes / PIECE_BYTES : (size_t)BORROW_THREADS;
    helpers = helpers > 0 ? helpers - 1 : 0;
    std::vector<std::thread> threads;
    for (size_t k = 0; k < helpers; k++) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < pieces.size(); i++)
        if (status[i] != 0 && pieces[i].whole->status == 0)
            pieces[i].whole->status = status[i];
}

// Every read whose status is still 0, in rounds; false when Ctrl-C came
// between two of them (what is left unread then).
static bool readAll(std::vector<Borrowed>& reads)
{
    std::vector<Piece> round;
    size_t inRound = 0;
    for (size_t k = 0; k < reads.size(); k++) {
        Borrowed& b = reads[k];
        for (size_t from = 0; b.status == 0 && from < b.bytes; from += PIECE_BYTES) {
            size_t n = b.bytes - from < PIECE_BYTES ? b.bytes - from : PIECE_BYTES;
            round.push_back(Piece{ &b, from, n });
            inRound += n;
            if (inRound >= ROUND_BYTES) {
                readPieces(round);
                round.clear();
                inRound = 0;
                if (hostInterruptPending())
                    return false;
            }
        }
    }
    readPieces(round);
    return true;
}

// The dims input: 2 to MOST_DIMS whole non-negative numbers; false when it is not.
static bool readDims(const mxArray* a, mwSize* dims, int* ndim, double* elements)
{
    size_t n = mxGetNumberOfElements(a);
    if (!(mxIsNumeric(a) && !mxIsComplex(a) && !mxIsSparse(a)) || n < 2 || n > MOST_DIMS)
        return false;
    *elements = 1;
    for (size_t i = 0; i < n; i++) {
        double d = elementAsDouble(a, i);
        if (!(d >= 0 && d == std::floor(d) && d < MOST_BYTES))
            return false;
        dims[i] = (mwSize)d;
        *elements *= d;
    }
    *ndim = (int)n;
    return true;
}

// One array asked for: made once its class, dims and address are in form
// and both ends of its memory are there, in task tid's process (pids holds
// the processes already asked for, by task). Its status otherwise.
static mxArray* makeBorrowed(int tid, const mxArray* where, int classId, const mxArray* dimsIn,
                             std::vector<std::pair<int, int>>& pids, Borrowed* b)
{
    *b = Borrowed{ 0, 0, nullptr, 0, classId, 0 };
    mwSize dims[MOST_DIMS];
    int ndim = 0;
    double elements = 0;
    const WireElement* w = lendableClass(classId) ? wireElement(classId) : nullptr;
    if (!w || !mxIsUint64(where) || mxGetNumberOfElements(where) != 1 || !readDims(dimsIn, dims, &ndim, &elements)
        || elements * (double)w->hostSize > MOST_BYTES) {
        b->status = PvmBadParam;
        return nullptr;
    }
    b->at = *(const uint64_t*)mxGetData(where);
    b->bytes = (size_t)elements * w->hostSize;
    if (b->bytes > 0 && (b->at == 0 || b->at + b->bytes < b->at)) {
        b->status = PvmBadParam;
        return nullptr;
    }
    for (const std::pair<int, int>& known : pids)
        if (known.first == tid)
            b->pid = known.second;
    if (b->pid == 0) {
        int me = pvm_mytid();
        b->pid = me > 0 && pvm_tidtohost(tid) == pvm_tidtohost(me) ? processOfTask(tid) : 0;
        pids.push_back({ tid, b->pid > 0 ? b->pid : -1 });
    }
    if (b->pid <= 0) {
        b->status = PvmNoTask;
        return nullptr;
    }
    // Both ends first: an owner that let the memory go is told before
    // anything is made for it.
    char probe;
    b->status = b->bytes > 0 ? readPart(b->pid, b->at, &probe, 1) : 0;
    if (b->status == 0 && b->bytes > 1)
        b->status = readPart(b->pid, b->at + b->bytes - 1, &probe, 1);
    mxArray* made = b->status == 0 ? hostCreateFullArray(ndim, dims, classId, false) : nullptr;
    if (b->status == 0 && !made)
        b->status = PvmNoMem;
    if (made)
        b->into = (char*)mxGetData(made);
    return made;
}

// The arrays made, read side by side: those whose read failed are let go
// (nullptr); a logical one holds only 0 and 1. Ctrl-C between rounds lets
// them all go and is raised.
static void readBorrowed(std::vector<Borrowed>& reads, std::vector<mxArray*>& made)
{
    if (!readAll(reads)) {
        for (mxArray*& a : made)
            if (a)
                mxDestroyArray(a);
        hostRaiseInterrupt();
    }
    for (size_t k = 0; k < reads.size(); k++) {
        if (made[k] && reads[k].status != 0) {
            mxDestroyArray(made[k]);
            made[k] = nullptr;
        }
        if (made[k] && reads[k].classId == mxLOGICAL_CLASS)
            normaliseLogical(mxGetData(made[k]), (int64_t)reads[k].bytes);
    }
}

// [value, status] = vexa(2009, tid, at, class, dims): a new array of that
// class and dims holding the elements task tid (on this host) keeps at
// `at`, as 2008 gave them there. Status 0; PvmBadParam for a class, dims or
// address out of form, PvmNoTask when tid is no task of this host, PvmDenied
// when this system lets no task read another's memory, PvmBadMsg when the
// memory is not there (value empty then).
VEXA_OP(vexax_borrow)
{
    (void)nlhs; (void)nrhs;
    plhs[0] = mxCreateDoubleMatrix(0, 0, mxREAL);
    mxArray* status = makeScalar(plhs, 1, 0);
    std::vector<std::pair<int, int>> pids;
    std::vector<Borrowed> reads(1);
    std::vector<mxArray*> made{ makeBorrowed(argInt(prhs[0]), prhs[1], argInt(prhs[2]), prhs[3], pids, &reads[0]) };
    readBorrowed(reads, made);
    setScalar(status, reads[0].status);
    if (made[0]) {
        mxDestroyArray(plhs[0]);
        plhs[0] = made[0];
    }
}

// [values, status] = vexa(2011, tids, tickets): many arrays as 2009 gives
// one, read side by side. tickets is a cell of n scalar structures with
// fields at (a uint64 address), cls (a class id) and dims, as a lender makes
// them of what 2008 gave; tids names each one's owner (n of them). values
// is a 1-by-n cell, status a 1-by-n row of 2009's statuses (PvmBadParam
// also for a ticket of another form; an array whose status is not 0 is
// empty). Inputs of other forms or lengths give no values and status
// PvmBadParam.
VEXA_OP(vexax_borrow_many)
{
    (void)nlhs; (void)nrhs;
    plhs[0] = mxCreateCellMatrix(1, 0);
    mxArray* status = makeScalar(plhs, 1, PvmBadParam);
    const mxArray *tids = prhs[0], *tickets = prhs[1];
    size_t n = mxGetNumberOfElements(tickets);
    if (!(mxIsCell(tickets) && n <= MOST_BORROWED && mxIsNumeric(tids) && !mxIsComplex(tids) && !mxIsSparse(tids)
          && mxGetNumberOfElements(tids) == n))
        return;
    std::vector<std::pair<int, int>> pids;
    std::vector<Borrowed> reads(n);
    std::vector<mxArray*> made(n);
    for (size_t k = 0; k < n; k++) {
        double tid = elementAsDouble(tids, k);
        const mxArray* t = mxGetCell(tickets, k);
        const mxArray* at = t && mxIsStruct(t) && mxGetNumberOfElements(t) == 1 ? mxGetField(t, 0, "at") : nullptr;
        const mxArray* cls = at ? mxGetField(t, 0, "cls") : nullptr;
        const mxArray* dims = cls ? mxGetField(t, 0, "dims") : nullptr;
        double c = dims && mxIsNumeric(cls) && !mxIsComplex(cls) && mxGetNumberOfElements(cls) == 1 ? elementAsDouble(cls, 0) : -1;
        int classId = c == std::floor(c) && c >= 0 && c < 64 ? (int)c : 0;
        if (classId != 0 && tid == std::floor(tid) && std::fabs(tid) < 2147483648.0)
            made[k] = makeBorrowed((int)tid, at, classId, dims, pids, &reads[k]);
        else
            reads[k] = Borrowed{ 0, 0, nullptr, 0, 0, PvmBadParam };
    }
    readBorrowed(reads, made);
    mxDestroyArray(plhs[0]);
    plhs[0] = mxCreateCellMatrix(1, n);
    mxDestroyArray(status);
    plhs[1] = mxCreateDoubleMatrix(1, n, mxREAL);
    double* st = mxGetPr(plhs[1]);
    for (size_t k = 0; k < n; k++) {
        st[k] = reads[k].status;
        mxSetCell(plhs[0], k, made[k] ? made[k] : mxCreateDoubleMatrix(0, 0, mxREAL));
    }
}
