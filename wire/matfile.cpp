// Function handles and objects travel as the bytes of a temporary image file
// that the host writes and loads; the file never outlives the call.
#include "host/host.h"
#include "host/private_files.h"
#include "wire/send_buffer.h"
#include "wire/array_block.h"
#include "wire/image_check.h"
#include "wire/read_ahead.h"
#include <pvm3.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

enum { MAX_BLOCK_SIZE = 1 << 20 };


// A fresh private file "<dir>/vexa_image_<random>.mat" (host/private_files.h),
// so that no other process can have put anything there. *fd is the open
// file, or -1 when the folder did not let it be made (the line says why, and
// the caller's open fails then).
static char* pvmetmpname(int* fd)
{
    *fd = -1;
    const char* vars[] = { "KXTMPDIR", "TMPDIR", "TEMP", "TMP" };
    const char* dir = nullptr;
    for (const char* v : vars)
        if ((dir = getenv(v)) != nullptr)
            break;
    if (!dir) {
        mexPrintf("pvme_pk/upkarray: no TMP or TEMP env Variable specified\n");
        return nullptr;
    }
    char* name = (char*)mxCalloc(PRIVATE_PATH, 1);
    char why[600];
    *fd = makePrivate(PRIVATE_FILE, dir, "vexa_image_", ".mat", 0600, name, why, sizeof why);
    if (*fd < 0) {
        mexPrintf("pvme_pk/upkarray: %s\n", why);
        snprintf(name, PRIVATE_PATH, "%s/vexa_image_*.mat", dir);  // for the caller's line
    }
    return name;
}

// The one owner of a temporary image file: removed when the step ends, on
// every path, an interrupt or an error of the host included.
struct TempFile {
    char* name = nullptr;
    int fd = -1;
    TempFile() { name = pvmetmpname(&fd); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        bool made = fd >= 0 || closed;
        closeFile();
        if (name) {
            if (made)
                remove(name);
            mxFree(name);
        }
    }
    int closeFile()
    {
        int rc = fd >= 0 ? close(fd) : 0;
        closed = closed || fd >= 0;
        fd = -1;
        return rc;
    }
    bool closed = false;
};

int pvmepkfile(const mxArray* array)
{
    TempFile file;
    if (!file.name) {
        mexPrintf("pvmepkfile: could not get temporary filename\n");
        return GATEWAY_FAILED;
    }
    if (file.fd < 0) {
        mexPrintf("pvmepkfile: could not open MAT-File %s\n", file.name);
        return GATEWAY_FAILED;
    }
    file.closeFile();
    if (hostWriteImage(file.name, array) != 0) {
        mexPrintf("pvmepkfile: Error writing MAT-File\n");
        return GATEWAY_FAILED;
    }
    FILE* f = fopen(file.name, "rb");
    if (!f) {
        mexPrintf("pvmepkfile: Error opening MAT-File\n");
        return GATEWAY_FAILED;
    }
    int rc = 0;
    struct stat st;
    char* block = (char*)mxCalloc(FILE_BLOCK_SIZE, 1);
    if (fstat(fileno(f), &st) != 0 || st.st_size > INT_MAX) {
        mexPrintf("pvmepkfile: could not pack file info\n");
        rc = GATEWAY_FAILED;
    } else {
        int info[3];
        info[0] = (int)st.st_size;
        info[1] = FILE_BLOCK_SIZE;
        info[2] = info[0] / FILE_BLOCK_SIZE + (info[0] % FILE_BLOCK_SIZE ? 1 : 0);
        int lastLength = info[0] % FILE_BLOCK_SIZE ? info[0] % FILE_BLOCK_SIZE : FILE_BLOCK_SIZE;
        for (int i = 0; i < 3 && rc == 0; i++)
            if (packItem(ITEM_INT, &info[i], 1, 1) < 0) {
                mexPrintf("pvmepkfile: could not pack file info\n");
                rc = GATEWAY_FAILED;
            }
        for (int k = 1; k <= info[2] && rc == 0; k++) {
            size_t got = fread(block, 1, FILE_BLOCK_SIZE, f);
            bool complete = got == FILE_BLOCK_SIZE || (k == info[2] && got == (size_t)lastLength);
            if (!complete || packItem(ITEM_BYTE, block, (int)got, 1) < 0) {
                mexPrintf("pvmepkfile: could not pack data block %d\n", k);
                rc = GATEWAY_FAILED;
            }
        }
    }
    mxFree(block);
    fclose(f);
    return rc;
}

// The image arrives compressed; it is inflated in memory, at most to this
// many times its size (gzip itself cannot expand much beyond 1032 times), and
// the loaded value may take no more.
enum { IMAGE_EXPANSION = 1024 };

// Inflates a gzip stream into a buffer of the host's allocator; null when it
// is not one whole stream or inflates beyond `limit` bytes.
static unsigned char* inflateImage(const unsigned char* packed, size_t size, size_t limit, size_t* inflated)
{
    z_stream z;
    memset(&z, 0, sizeof z);
    if (inflateInit2(&z, 15 + 16) != Z_OK)  // 16: a gzip wrapper
        return nullptr;
    size_t capacity = size * 4 + 4096 < limit ? size * 4 + 4096 : limit;
    unsigned char* out = (unsigned char*)mxMalloc(capacity ? capacity : 1);
    z.next_in = (Bytef*)packed;
    z.avail_in = (uInt)size;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.total_out == capacity) {
            if (capacity >= limit)
                break;
            capacity = capacity * 2 < limit ? capacity * 2 : limit;
            out = (unsigned char*)mxRealloc(out, capacity);
        }
        z.next_out = out + z.total_out;
        z.avail_out = (uInt)(capacity - z.total_out);
        rc = inflate(&z, Z_NO_FLUSH);
    }
    bool whole = rc == Z_STREAM_END && z.avail_in == 0;
    *inflated = z.total_out;
    inflateEnd(&z);
    if (!whole) {
        mxFree(out);
        return nullptr;
    }
    return out;
}

// The block's items: sizes that agree with one another and with the message,
// then the compressed image, gathered into one buffer. Null after the line.
static unsigned char* unpackImageBytes(ReadAhead* ahead, int64_t bytesLeft, size_t* size, int64_t* bytesRead)
{
    int fileSize, blockSize, blockCount;
    bool infoRead = readItems(ahead, &fileSize, 1, ITEM_INT) >= 0 &&
                    readItems(ahead, &blockSize, 1, ITEM_INT) >= 0 &&
                    readItems(ahead, &blockCount, 1, ITEM_INT) >= 0;
    *bytesRead += 12;
    bool agrees = infoRead && fileSize >= 0 && fileSize <= bytesLeft - 12 && blockSize > 0 &&
                  blockSize <= MAX_BLOCK_SIZE && blockCount >= 0 &&
                  (int64_t)blockCount == ((int64_t)fileSize + blockSize - 1) / blockSize;
    if (!agrees) {
        mexPrintf("pvmeupkfile: could not unpack file info\n");
        return nullptr;
    }
    *bytesRead += fileSize;
    unsigned char* image = (unsigned char*)mxMalloc(fileSize ? fileSize : 1);
    for (int k = 1; k <= blockCount; k++) {
        int offset = (k - 1) * blockSize;
        int length = k == blockCount ? fileSize - offset : blockSize;
        if (readItems(ahead, (char*)image + offset, length, ITEM_BYTE) < 0) {
            mexPrintf("pvmeupkfile: could not unpack data block %d\n", k);
            mxFree(image);
            return nullptr;
        }
    }
    *size = (size_t)fileSize;
    return image;
}

// Only what the packer writes is loaded: a compressed image in the host's
// binary format, checked whole (types, nesting, the memory its values take)
// before the host's loader reads it uncompressed from the temporary file.
int pvmeupkfile(ReadAhead* ahead, mxArray** result, int64_t bytesLeft, int depthLeft, int64_t* bytesRead)
{
    *result = nullptr;
    TempFile file;
    if (!file.name) {
        mexPrintf("pvmeupkfile: could not get temporary filename\n");
        return GATEWAY_FAILED;
    }
    if (file.fd < 0) {
        mexPrintf("pvmeupkfile: Error opening MAT-File\n");
        return GATEWAY_FAILED;
    }
    size_t packedSize = 0, imageSize = 0;
    unsigned char* packed = unpackImageBytes(ahead, bytesLeft, &packedSize, bytesRead);
    if (!packed)
        return GATEWAY_FAILED;
    int64_t limit = (int64_t)packedSize * IMAGE_EXPANSION;
    unsigned char* image = inflateImage(packed, packedSize, (size_t)limit, &imageSize);
    mxFree(packed);
    const char* refusal = image ? checkImage(image, imageSize, depthLeft, limit)
                                : "not a compressed image, or one that inflates too far";
    if (refusal) {
        mexPrintf("pvmeupkfile: image refused: %s\n", refusal);
        if (image)
            mxFree(image);
        return GATEWAY_FAILED;
    }
    bool written = writeWhole(file.fd, image, imageSize);
    mxFree(image);
    if (file.closeFile() != 0 || !written) {
        mexPrintf("pvmeupkfile: could not write data block %d\n", 1);
        return GATEWAY_FAILED;
    }
    mxArray* loaded = hostLoadImage(file.name);
    if (!loaded) {
        mexPrintf("pvmeupkfile: could not load transfer MAT-File %s\n", file.name);
        return GATEWAY_FAILED;
    }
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
