// The default host file and the temporary host file of a daemon start.
#include "control/hostfiles.h"
#include "host/private_files.h"
#include "mex.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Finds, checks, reads and writes the host files a daemon start uses. The default host file has a
// predictable per-user path, so both its writer and its reader go through openOwnFile, which
// checks the opened descriptor before any byte is used. A daemon start reads that text with
// readOwnFile and hands it, or inline host lines, to writeTemporaryHostFile, whose caller removes
// the new file. Failures are mostly printed here and returned as a negative status.
enum { GATEWAY_FAILED = -100 };

static const char* temporaryDirectory(void)
{
    const char* dir = getenv("TEMP");
    return dir ? dir : getenv("TMP");
}

// USERNAME is the Windows name of the variable; here USER and then the
// password database stand in when it is unset.
static const char* userName(void)
{
    const char* user = getenv("USERNAME");
    if (!user)
        user = getenv("USER");
    if (!user) {
        struct passwd* pw = getpwuid(geteuid());
        user = pw ? pw->pw_name : "unknown";
    }
    return user;
}

bool defaultConfigPath(char path[PATH_BUFFER], const char* who)
{
    const char* dir = temporaryDirectory();
    if (!dir) {
        mexPrintf("%s(): no TEMP or TMP set .\n", who);
        return false;
    }
    // With TEMP=/tmp and USERNAME=user1 this gives /tmp/pvmedefconf.user1. snprintf returns the
    // length it needed, so 272 or more means the path was cut.
    int n = snprintf(path, PATH_BUFFER, "%s/pvmedefconf.%s", dir, userName());
    if (n < 0 || n >= PATH_BUFFER) {
        mexPrintf("%s(): sprintf() failed.\n", who);
        return false;
    }
    return true;
}

int openOwnFile(const char* path, int flags)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO.
    int fd = open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    // Read, it must be a file no other user could have written; written, it
    // becomes one.
    struct stat st;
    bool reading = (flags & O_ACCMODE) == O_RDONLY;
    // fstat looks at the descriptor, not the path, so the file checked is the file used even if
    // the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (reading ? !ownedPrivately(&st) : st.st_uid != geteuid())
        || (!reading && fchmod(fd, 0600) != 0)) {
        close(fd);
        // Set after close, which may change errno; readOwnFile takes only ENOENT for a missing
        // file.
        errno = EPERM;
        return -1;
    }
    int mode = fcntl(fd, F_GETFL);
    if (mode < 0 || fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int readOwnFile(const char* path, char* text, size_t capacity)
{
    int fd = openOwnFile(path, O_RDONLY);
    if (fd < 0)
        return errno == ENOENT ? 0 : -1;
    size_t used = 0;
    for (;;) {
        // One byte stays free for the terminator. With a capacity of 256, a file of 254 bytes is
        // read, while one of 255 fills the buffer, the next read asks for 0 bytes, and the file is
        // refused.
        ssize_t got = read(fd, text + used, capacity - 1 - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            close(fd);
            text[used] = '\0';
            // A file that fills the buffer may hold more: it is refused whole.
            return got < 0 || used == capacity - 1 ? -1 : 1;
        }
        used += (size_t)got;
    }
}

static int writeLines(FILE* f, int count, char** lines)
{
    for (int i = 0; i < count; i++)
        if (fprintf(f, "%s\n", lines[i]) < 0)
            return -1;
    return 0;
}

int pvme_default_config(int count, char** lines)
{
    char path[PATH_BUFFER];
    if (!defaultConfigPath(path, "pvme_default_config"))
        return GATEWAY_FAILED;
    int fd = openOwnFile(path, O_WRONLY | O_CREAT);
    FILE* f = nullptr;
    // Emptied only once openOwnFile has accepted it, which is why O_TRUNC is not among the flags.
    if (fd >= 0 && ftruncate(fd, 0) == 0)
        f = fdopen(fd, "w");
    if (!f) {
        if (fd >= 0)
            close(fd);
        mexPrintf("pvme_default_config(): fopen() failed.\n");
        return GATEWAY_FAILED;
    }
    if (writeLines(f, count, lines) != 0) {
        mexPrintf("pvme_default_config(): fprintf() failed.\n");
        fclose(f);
        return GATEWAY_FAILED;
    }
    // Buffered lines may reach the file only here, so a full disk can first show at this call.
    if (fclose(f) != 0) {
        mexPrintf("pvme_default_config(): fclose() failed.\n");
        return GATEWAY_FAILED;
    }
    return 0;
}

int writeTemporaryHostFile(char name[PATH_BUFFER], int count, char** lines,
                           const char* text, size_t length)
{
    char path[PRIVATE_PATH], why[600];
    int fd = makePrivate(PRIVATE_FILE, privateTempFolder(), "pvmehosts", nullptr, 0600, path, why, sizeof why);
    // The file already exists by now, so a path too long for the caller's buffer must also be
    // removed.
    if (fd >= 0 && strlen(path) >= PATH_BUFFER) {
        close(fd);
        remove(path);
        fd = -1;
        snprintf(why, sizeof why, "the path %s is too long", path);
    }
    if (fd < 0) {
        mexPrintf("pvme_start_pvmd(): no private host file: %s\n", why);
        return -1;
    }
    snprintf(name, PATH_BUFFER, "%s", path);
    FILE* f = fdopen(fd, "w+");
    if (!f) {
        close(fd);
        remove(name);
        mexPrintf("pvme_start_pvmd(): fopen() failed");
        return -1;
    }
    // Callers give either lines or text: a count of 0 writes no lines, a length of 0 leaves a null
    // text untouched, and both 0 make an empty host file.
    bool written = writeLines(f, count, lines) == 0 && (length == 0 || fwrite(text, 1, length, f) == length);
    if (!written) {
        mexPrintf("pvme_start_pvmd(): fprintf() failed.\n");
        fclose(f);
        remove(name);
        return -1;
    }
    fclose(f);
    return 0;
}
