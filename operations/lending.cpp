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
#include <cstdint>
#include <system_error>
#include <thread>

enum { MOST_DIMS = 32, READ_INTERRUPTED = 1 };  // no library status is positive
// A copy this large is made in slices, with Ctrl-C heard between them.
static const size_t SLICE_BYTES = (size_t)64 << 20;
// A slice this large is read by READ_THREADS threads at once, in whole pages.
static const size_t SPLIT_FROM_BYTES = (size_t)2 << 20;
static const size_t PAGE_BYTES = 4096;
enum { READ_THREADS = 4 };
// No array of the host's holds more bytes than this.
static const double MOST_BYTES = 9007199254740992.0;  // 2^53

static bool lendableClass(int classId)
{
    return classId == mxLOGICAL_CLASS || (classId >= mxDOUBLE_CLASS && classId <= mxUINT64_CLASS);
}

// [at, class] = vexa(2008, value): where the elements of value are kept (a
// uint64 address, 0 when it cannot be lent: not a real full numeric or
// logical array, empty, or a host that cannot tell) and its class id. The
// address holds while the caller keeps the value and leaves it unchanged.
VEXA_OP(vexax_lend)
{
    (void)nlhs; (void)nrhs;
    const mxArray* value = prhs[0];
    const void* data = mxGetNumberOfElements(value) > 0 ? hostLentData(value) : nullptr;
    mxArray* at = mxCreateNumericMatrix(1, 1, mxUINT64_CLASS, mxREAL);
    *(uint64_t*)mxGetData(at) = (uint64_t)(uintptr_t)data;
    plhs[0] = at;
    makeScalar(plhs, 1, hostClassId(value));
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

// One slice, its parts read side by side: one thread alone copies a few GB/s,
// and less into pages it faults in on the way. A part no thread could be
// started for is read here.
static int readSlice(int pid, uint64_t at, char* into, size_t bytes)
{
    if (bytes < SPLIT_FROM_BYTES)
        return readPart(pid, at, into, bytes);
    size_t part = (bytes / READ_THREADS + PAGE_BYTES - 1) / PAGE_BYTES * PAGE_BYTES;
    std::thread helpers[READ_THREADS - 1];
    int status[READ_THREADS] = {};
    for (int k = 1; k < READ_THREADS; k++) {
        size_t from = part * k;
        if (from >= bytes)
            break;
        size_t n = bytes - from < part ? bytes - from : part;
        try {
            helpers[k - 1] = std::thread([=, &status] { status[k] = readPart(pid, at + from, into + from, n); });
        } catch (const std::system_error&) {
            status[k] = readPart(pid, at + from, into + from, n);
        }
    }
    status[0] = readPart(pid, at, into, part < bytes ? part : bytes);
    for (std::thread& t : helpers)
        if (t.joinable())
            t.join();
    for (int k = 0; k < READ_THREADS; k++)
        if (status[k] != 0)
            return status[k];
    return 0;
}

// `bytes` from `at` in process `pid` into `into`: 0 or a status.
static int readFrom(int pid, uint64_t at, void* into, size_t bytes)
{
    for (size_t done = 0; done < bytes;) {
        size_t want = bytes - done < SLICE_BYTES ? bytes - done : SLICE_BYTES;
        int rc = readSlice(pid, at + done, (char*)into + done, want);
        if (rc != 0)
            return rc;
        done += want;
        if (done < bytes && hostInterruptPending())
            return READ_INTERRUPTED;
    }
    return 0;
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
    int tid = argInt(prhs[0]);
    const mxArray* where = prhs[1];
    int classId = argInt(prhs[2]);
    mwSize dims[MOST_DIMS];
    int ndim = 0;
    double elements = 0;
    const WireElement* w = lendableClass(classId) ? wireElement(classId) : nullptr;
    if (!w || !mxIsUint64(where) || mxGetNumberOfElements(where) != 1 || !readDims(prhs[3], dims, &ndim, &elements)
        || elements * (double)w->hostSize > MOST_BYTES) {
        setScalar(status, PvmBadParam);
        return;
    }
    uint64_t at = *(const uint64_t*)mxGetData(where);
    size_t bytes = (size_t)elements * w->hostSize;
    if (bytes > 0 && (at == 0 || at + bytes < at)) {
        setScalar(status, PvmBadParam);
        return;
    }
    int me = pvm_mytid();
    int pid = me > 0 && pvm_tidtohost(tid) == pvm_tidtohost(me) ? processOfTask(tid) : 0;
    if (pid <= 0) {
        setScalar(status, PvmNoTask);
        return;
    }
    // Both ends first: an owner that let the memory go is told before
    // anything is made for it.
    char probe;
    int rc = bytes > 0 ? readFrom(pid, at, &probe, 1) : 0;
    if (rc == 0 && bytes > 1)
        rc = readFrom(pid, at + bytes - 1, &probe, 1);
    mxArray* made = rc == 0 ? hostCreateFullArray(ndim, dims, classId, false) : nullptr;
    if (rc == 0 && !made)
        rc = PvmNoMem;
    if (rc == 0)
        rc = readFrom(pid, at, mxGetData(made), bytes);
    if (rc == READ_INTERRUPTED) {
        mxDestroyArray(made);
        hostRaiseInterrupt();
    }
    if (rc != 0) {
        if (made)
            mxDestroyArray(made);
        setScalar(status, rc);
        return;
    }
    if (classId == mxLOGICAL_CLASS)
        normaliseLogical(mxGetData(made), (int64_t)bytes);
    mxDestroyArray(plhs[0]);
    plhs[0] = made;
}
