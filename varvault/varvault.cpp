// varvault: up to seven named double matrices kept in the module's own memory,
// so they survive the clearing of functions and variables.
#include "host/exit_hooks.h"
#include "mex.h"
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Acts on a mode word: open puts a stored matrix, or an empty one for an unknown name, into the
// caller's workspace, close copies the caller's variable into a slot, clear frees the slots, and a
// call without arguments prints them. The slots and their count are shared static state. Storing
// the first entry locks the module and subscribes the exit handler; deleting the last one undoes
// both. If the host drops the module while entries remain, the handler lists what is lost and
// frees it.
enum { STORE_SLOTS = 7, NAME_BYTES = 64, MODE_BYTES = 6 };

// The capacity counts allocated doubles and may exceed rows * cols: a 2 by 3 matrix stored over a
// 10 by 10 one leaves capacity 100 with six doubles in use.
struct StoreSlot {
    char name[NAME_BYTES];  // empty: the slot is free
    double* data;
    uint64_t capacity;
    uint64_t rows;
    uint64_t cols;
};

// Static storage starts zeroed, so every slot begins free with a null data pointer.
static StoreSlot store[STORE_SLOTS];
// Counts the slots in use; its steps from 0 to 1 and back to 0 drive the module lock.
static int storedCount;

static void persistentAtExit(void);

static void lock_persistent(void)
{
    if (mexIsLocked())
        mexErrMsgTxt("lock_persistent(): persistent is already locked.\nThis is a bug probably. Please report it.\n");
    mexLock();
    if (atExitSubscribe(persistentAtExit) < 0)
        mexErrMsgTxt("lock_persistent(): atExitSubscribe() failed.\nThis is a bug probably. Please report it.\n");
}

// While the module is being dropped (atExit) the host has already unlocked
// it, and an error raised there would abort the interpreter: nothing is checked then.
static bool droppingModule;

static void unlock_persistent(void)
{
    if (droppingModule) {
        if (mexIsLocked())
            mexUnlock();
        // The result is ignored here because an error must not be raised during the drop.
        atExitUnsubscribe(persistentAtExit);
        return;
    }
    if (!mexIsLocked())
        mexErrMsgTxt("unlock_persistent(): persistent is already unlocked.\nThis is a bug probably. Please report it.\n");
    mexUnlock();
    if (atExitUnsubscribe(persistentAtExit) < 0)
        mexErrMsgTxt("unlock_persistent(): atExitUnsubscribe() failed.\nThis is a bug probably. Please report it.\n");
}

// Returns the index of the slot with this name, or -1. Free slots are skipped by their empty name.
static int findSlot(const char* name)
{
    for (int i = 0; i < STORE_SLOTS; i++)
        if (store[i].name[0] && strcmp(store[i].name, name) == 0)
            return i;
    return -1;
}

// The new block is made before the old one goes, so a failed allocation
// leaves the slot with its old value.
static void updateVarInPS(int slot, const mxArray* var, uint64_t rows, uint64_t cols, uint64_t n)
{
    StoreSlot* s = &store[slot];
    // A block that is large enough is reused, so a shrinking variable keeps its old capacity.
    if (s->capacity < n) {
        double* block = (double*)calloc(n, sizeof(double));
        if (!block)
            mexErrMsgTxt("updateVarInPS(): calloc failed.\n");
        free(s->data);
        s->data = block;
        s->capacity = n;
    }
    memcpy(s->data, mxGetPr(var), n * sizeof(double));
    s->rows = rows;
    s->cols = cols;
}

// Fills a free slot. The allocation is checked before the slot is touched, because mexErrMsgTxt
// does not return and the slot must then still be free.
static void createVarInPS(int slot, const mxArray* var, uint64_t rows, uint64_t cols, uint64_t n,
                          const char* name)
{
    StoreSlot* s = &store[slot];
    double* block = (double*)calloc(n, sizeof(double));
    if (!block)
        mexErrMsgTxt("createVarInPS(): calloc failed.\n");
    s->data = block;
    s->capacity = n;
    memcpy(block, mxGetPr(var), n * sizeof(double));
    s->rows = rows;
    s->cols = cols;
    // Copies at most 63 characters; the terminator is the zero already in the free slot.
    memcpy(s->name, name, strnlen(name, NAME_BYTES - 1));
    if (storedCount++ == 0)
        lock_persistent();
}

static void deleteVarInPS(int slot)
{
    StoreSlot* s = &store[slot];
    free(s->data);
    // Zeroing the whole slot empties the name, which frees the slot, and drops the pointer to the
    // released block.
    memset(s, 0, sizeof *s);
    if (--storedCount == 0)
        unlock_persistent();
}

// Hands out a copy: later changes in the workspace reach the slot only through close.
static void restorePersVarInWS(int slot)
{
    const StoreSlot* s = &store[slot];
    mxArray* value = mxCreateDoubleMatrix(s->rows, s->cols, mxREAL);
    memcpy(mxGetPr(value), s->data, s->rows * s->cols * sizeof(double));
    if (mexPutVariable("caller", s->name, value) != 0)
        mexErrMsgTxt("restorePersVarInWS(): mexPutVariable() failed.\n");
    mxDestroyArray(value);
}

// Takes no slot; a new name gets one when it is closed with content.
static void createPersVarInWS(const char* name)
{
    mxArray* value = mxCreateDoubleMatrix(0, 0, mxREAL);
    if (mexPutVariable("caller", name, value) != 0)
        mexErrMsgTxt("createPersVarInWS(): mexPutVariable() failed.\n");
    mxDestroyArray(value);
}

static void openPersVar(const char* name)
{
    int slot = findSlot(name);
    if (slot >= 0)
        restorePersVarInWS(slot);
    else
        createPersVarInWS(name);
}

// Only full double data is copied: another class holds fewer bytes than
// rows * cols doubles, or none. An empty value of any class removes the entry.
static void closePersVar(const char* name)
{
    const mxArray* var = mexGetVariablePtr("caller", name);
    if (!var)
        mexErrMsgTxt("Variable to make persistent does not exist.\n");
    uint64_t rows = mxGetM(var), cols = mxGetN(var), n = rows * cols;
    int slot = findSlot(name);
    // This comes before the class check, so that an empty value of another class can still remove
    // the entry.
    if (n == 0) {
        if (slot >= 0)
            deleteVarInPS(slot);
        return;
    }
    if (!mxIsDouble(var) || mxIsSparse(var))
        mexErrMsgTxt("Variable to make persistent must be a full double matrix.\n");
    // An existing entry is looked for first, so it can be updated even when all slots are taken.
    if (slot >= 0) {
        updateVarInPS(slot, var, rows, cols, n);
        return;
    }
    for (int i = 0; i < STORE_SLOTS; i++) {
        if (!store[i].name[0]) {
            createVarInPS(i, var, rows, cols, n, name);
            return;
        }
    }
    mexErrMsgTxt("Can't make variable persistent. Maximum number reached.\n");
}

static void clearPersVars(void)
{
    for (int i = 0; i < STORE_SLOTS; i++)
        if (store[i].name[0])
            deleteVarInPS(i);
}

static void listPersVars(void)
{
    mexPrintf("maximum number of persistent variables: %i\n", STORE_SLOTS);
    mexPrintf("current number of persistent variables: %i\n", storedCount);
    for (int i = 0; i < STORE_SLOTS; i++) {
        const StoreSlot* s = &store[i];
        if (s->name[0])
            mexPrintf("[%i] ..%s.. \t %i %i \t %i\n", i, s->name, (int)s->rows, (int)s->cols,
                      (int)s->capacity);
    }
}

static void persistentAtExit(void)
{
    mexPrintf("persistentAtExit(): persistent.mex is cleared from Matlab in an unexpected way.\n"
              "The following persistent variables are getting lost:\n");
    // The listing has to come before the clearing, which wipes the names and sizes it prints.
    listPersVars();
    // The flag makes the last deletion take the unchecked path in unlock_persistent.
    droppingModule = true;
    clearPersVars();
    droppingModule = false;
}

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    (void)nlhs; (void)plhs;
    if (nrhs == 0) {
        listPersVars();
        return;
    }
    // Six bytes hold the longest modes, "clear" and "close", with their terminator; mxGetString
    // reports longer text as a failure.
    char mode[MODE_BYTES] = { 0 };
    if (!mxIsChar(prhs[0]) || mxGetString(prhs[0], mode, MODE_BYTES) != 0)
        mexErrMsgTxt("First input argument doesn't contain a valid operation mode.\n");
    if (strcmp(mode, "clear") == 0) {
        clearPersVars();
        return;
    }
    char name[NAME_BYTES] = { 0 };
    if (nrhs < 2 || !mxIsChar(prhs[1]) || mxGetString(prhs[1], name, NAME_BYTES) != 0)
        mexErrMsgTxt("Second input argument isn't a variable name.\n");
    if (strcmp(mode, "open") == 0)
        openPersVar(name);
    else if (strcmp(mode, "close") == 0)
        closePersVar(name);
    else
        mexErrMsgTxt("First input argument contains unknown operation mode.\n");
}
