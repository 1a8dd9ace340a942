// Function handles and objects travel as the bytes of a temporary image file
// that the host writes and loads; the file never outlives the call.
#include "gateway/host.h"
#include "operations/send_buffer.h"
#include "transport/array_block.h"
#include <pvm3.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Carries one host array through a PVM message as the bytes of an image file. The sending side
// lets the host write the image to a fresh temporary name, then packs three ints (file size, block
// size, block count) followed by the bytes block by block. The receiving side reads the same items
// in the same order, checks the three ints against each other, rebuilds the file and has the host
// load it. Both sides get their file from one naming helper and, once it is created, drop file and
// name together on every way out.
enum { MAX_BLOCK_SIZE = 1 << 20 };

static int pkIntItem(const void* p, int n, int s) { return pvm_pkint((int*)p, n, s); }
static int pkByteItem(const void* p, int n, int s) { return pvm_pkbyte((char*)p, n, s); }

// A fresh name "<dir>/<pid>XXXXXX.mat", created exclusively with mode 0600 so
// that no other process can have put anything there. *fd is the open file, or
// -1 when the directory did not let it be created (the caller's open fails then).
static char* pvmetmpname(int* fd)
{
    *fd = -1;
    // The order is the precedence: the first variable that is set decides the directory, and later
    // ones are not looked at.
    const char* vars[] = { "KXTMPDIR", "TMPDIR", "TEMP", "TMP" };
    const char* dir = nullptr;
    for (const char* v : vars)
        if ((dir = getenv(v)) != nullptr)
            break;
    if (!dir) {
        mexPrintf("pvme_pk/upkarray: no TMP or TEMP env Variable specified\n");
        return nullptr;
    }
    char pid[24];
    if (snprintf(pid, sizeof pid, "%d", (int)getpid()) <= 0)
        return nullptr;
    // The 12 covers what the format adds to both strings: one slash, ten characters of
    // "XXXXXX.mat" and the terminator.
    size_t size = strlen(dir) + strlen(pid) + 12;
    char* name = (char*)mxCalloc(size, 1);
    if (!name)
        return nullptr;
    snprintf(name, size, "%s/%sXXXXXX.mat", dir, pid);
    *fd = mkstemps(name, 4);
    return name;
}

// Frees the name as well, so it must be the last use of it; callers close their stream or
// descriptor first.
static void discard(char* name)
{
    remove(name);
    mxFree(name);
}

int pvmepkfile(const mxArray* array)
{
    int fd;
    char* name = pvmetmpname(&fd);
    if (!name) {
        mexPrintf("pvmepkfile: could not get temporary filename\n");
        return GATEWAY_FAILED;
    }
    if (fd < 0) {
        mexPrintf("pvmepkfile: could not open MAT-File %s\n", name);
        mxFree(name);
        return GATEWAY_FAILED;
    }
    // The host opens the file by name itself; the empty file left behind keeps the name taken
    // until then.
    close(fd);
    if (hostWriteImage(name, array) != 0) {
        mexPrintf("pvmepkfile: Error writing MAT-File\n");
        discard(name);
        return GATEWAY_FAILED;
    }
    FILE* f = fopen(name, "rb");
    if (!f) {
        mexPrintf("pvmepkfile: Error opening MAT-File\n");
        discard(name);
        return GATEWAY_FAILED;
    }
    int rc = 0;
    struct stat st;
    char* block = (char*)mxCalloc(FILE_BLOCK_SIZE, 1);
    // The size travels as a PVM int, so a file above INT_MAX bytes cannot be described to the
    // receiver.
    if (fstat(fileno(f), &st) != 0 || st.st_size > INT_MAX) {
        mexPrintf("pvmepkfile: could not pack file info\n");
        rc = GATEWAY_FAILED;
    } else {
        int info[3];
        info[0] = (int)st.st_size;
        info[1] = FILE_BLOCK_SIZE;
        // Rounds up: with blocks of 1000 bytes, a file of 2500 gives 3 blocks, the last of 500. An
        // exact multiple ends in a full block, and an empty file gives 0 blocks, so the loop below
        // packs nothing.
        info[2] = info[0] / FILE_BLOCK_SIZE + (info[0] % FILE_BLOCK_SIZE ? 1 : 0);
        int lastLength = info[0] % FILE_BLOCK_SIZE ? info[0] % FILE_BLOCK_SIZE : FILE_BLOCK_SIZE;
        for (int i = 0; i < 3 && rc == 0; i++)
            if (packItem(pkIntItem, &info[i], 1, 1, sizeof(int)) < 0) {
                mexPrintf("pvmepkfile: could not pack file info\n");
                rc = GATEWAY_FAILED;
            }
        for (int k = 1; k <= info[2] && rc == 0; k++) {
            size_t got = fread(block, 1, FILE_BLOCK_SIZE, f);
            // Only the last block may be short, and then by exactly the computed length; a read
            // that ends early anywhere else fails the call, because the receiver relies on the
            // sizes already packed.
            bool complete = got == FILE_BLOCK_SIZE || (k == info[2] && got == (size_t)lastLength);
            if (!complete || packItem(pkByteItem, block, (int)got, 1, 1) < 0) {
                mexPrintf("pvmepkfile: could not pack data block %d\n", k);
                rc = GATEWAY_FAILED;
            }
        }
    }
    mxFree(block);
    fclose(f);
    discard(name);
    return rc;
}

int pvmeupkfile(mxArray** result, int64_t messageBytes)
{
    *result = nullptr;
    int fd;
    char* name = pvmetmpname(&fd);
    if (!name) {
        mexPrintf("pvmeupkfile: could not get temporary filename\n");
        return GATEWAY_FAILED;
    }
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        mexPrintf("pvmeupkfile: Error opening MAT-File\n");
        // With no descriptor there is no file to remove; when only fdopen failed, the descriptor
        // is still ours to close.
        if (fd >= 0) {
            close(fd);
            remove(name);
        }
        mxFree(name);
        return GATEWAY_FAILED;
    }
    // The sizes come from the peer: they must agree with one another and with
    // the message before anything is allocated from them.
    int fileSize, blockSize, blockCount;
    bool infoRead = pvm_upkint(&fileSize, 1, 1) >= 0 && pvm_upkint(&blockSize, 1, 1) >= 0 &&
                    pvm_upkint(&blockCount, 1, 1) >= 0;
    // The tests run left to right, so unread ints are never looked at and the division never sees
    // a zero block size. The rounding is done in 64 bits because the sum can pass INT_MAX: 2500
    // bytes in blocks of 1000 must come with a count of 3499 / 1000 = 3.
    bool agrees = infoRead && fileSize >= 0 && fileSize <= messageBytes && blockSize > 0 &&
                  blockSize <= MAX_BLOCK_SIZE && blockCount >= 0 &&
                  (int64_t)blockCount == ((int64_t)fileSize + blockSize - 1) / blockSize;
    char* buffer = agrees ? (char*)mxCalloc(blockSize, 1) : nullptr;
    if (!buffer) {
        mexPrintf("pvmeupkfile: could not unpack file info\n");
        fclose(f);
        discard(name);
        return GATEWAY_FAILED;
    }
    // For 2500 bytes in 3 blocks of 1000 this is 2500 - 2 * 1000 = 500; an exact multiple takes
    // the full block size.
    int lastLength = fileSize < (int64_t)blockCount * blockSize
                         ? fileSize - (blockCount - 1) * blockSize : blockSize;
    for (int k = 1; k <= blockCount; k++) {
        int length = k == blockCount ? lastLength : blockSize;
        const char* failed = nullptr;
        if (pvm_upkbyte(buffer, length, 1) < 0)
            failed = "pvmeupkfile: could not unpack data block %d\n";
        else if (fwrite(buffer, 1, length, f) != (size_t)length)
            failed = "pvmeupkfile: could not write data block %d\n";
        if (failed) {
            mexPrintf(failed, k);
            mxFree(buffer);
            fclose(f);
            discard(name);
            return GATEWAY_FAILED;
        }
    }
    mxFree(buffer);
    // Buffered bytes may reach the disk only here, so a failed close means an incomplete file, and
    // the close must come before the host loads it.
    if (fclose(f) != 0) {
        mexPrintf("pvmeupkfile: could not write data block %d\n", blockCount);
        discard(name);
        return GATEWAY_FAILED;
    }
    mxArray* loaded = hostLoadImage(name);
    if (!loaded) {
        mexPrintf("pvmeupkfile: could not load transfer MAT-File %s\n", name);
        discard(name);
        return GATEWAY_FAILED;
    }
    // The image is in memory now, so the file can go before the result is examined.
    discard(name);
    if (!mxIsStruct(loaded)) {
        mexPrintf("pvmeupkfile: Load of MAT-File gave no result\n");
        mxDestroyArray(loaded);
        return GATEWAY_FAILED;
    }
    *result = hostImageValue(loaded);
    if (!*result)
        mexPrintf("pvmeupkfile: could not get t field of loaded obj\n");
    mxDestroyArray(loaded);
    return *result ? 0 : GATEWAY_FAILED;
}
