// The default host file and the temporary host file of a daemon start.
#include "control/hostfiles.h"
#include "mex.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Host lines reach disk by two routes: the default file is rewritten in place under a fixed
// per-user name, while a daemon start gets a new file under a unique name, which the caller must
// remove. Access to the fixed name goes through openOwnFile, for reading and writing alike. The
// two file-opening helpers fail silently, and the other functions print the failed step.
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
    // snprintf returns the length it needed, so 271 characters fit and 272 would be cut short.
    int n = snprintf(path, PATH_BUFFER, "%s/pvmedefconf.%s", dir, userName());
    if (n < 0 || n >= PATH_BUFFER) {
        mexPrintf("%s(): sprintf() failed.\n", who);
        return false;
    }
    return true;
}

int openOwnFile(const char* path, int flags)
{
    int fd = open(path, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    struct stat st;
    // The checks look at the open descriptor, not the path, so they hold for the very file used
    // afterwards even if the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        // Set after close, which may change errno; readOwnFile relies on it to tell a refused file
        // from a missing one.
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
        // One byte stays free for the terminator. With capacity 256, a 254-byte file is accepted;
        // at 255 bytes the next read asks for zero bytes, returns 0 and the file is refused.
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
    // Emptied only after openOwnFile has accepted it; O_TRUNC in the open would wipe a file before
    // its owner was checked.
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
    // Buffered text may not be written until here, so a full disk can first show up as a failed
    // close.
    if (fclose(f) != 0) {
        mexPrintf("pvme_default_config(): fclose() failed.\n");
        return GATEWAY_FAILED;
    }
    return 0;
}

int writeTemporaryHostFile(char name[PATH_BUFFER], int count, char** lines,
                           const char* text, size_t length)
{
    const char* dir = getenv("TMPDIR");
    if (!dir || !*dir)
        dir = P_tmpdir;
    int n = snprintf(name, PATH_BUFFER, "%s/pvmehostsXXXXXX", dir);
    // mkstemp fills in the X's within name and creates the file in the same step, so the caller
    // gets the final path.
    int fd = (n >= 0 && n < PATH_BUFFER) ? mkstemp(name) : -1;
    if (fd < 0) {
        mexPrintf("pvme_start_pvmd(): tmpnam() failed");
        return -1;
    }
    FILE* f = fdopen(fd, "w+");
    if (!f) {
        close(fd);
        remove(name);
        mexPrintf("pvme_start_pvmd(): fopen() failed");
        return -1;
    }
    // A count of 0 writes no lines, and a length of 0 leaves text untouched, so it may be null.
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
