// Files and folders of this user's own in a shared temporary folder.
#include "host/private_files.h"
#include <cerrno>
#include <cstdarg>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

// Creates files and folders under random names in a folder that others may share, and replaces
// files at known names by way of such a new file. makePrivate checks the parent folder, draws a
// name, creates the entry exclusively and then checks what the descriptor refers to.
// replacePrivate builds on it: it fills the new file with writeWhole and renames it into place.
// Both report a failure as -1, with an empty path and a line of text in the caller's buffer.
enum { RANDOM_LETTERS = 12 };

// The result is always -1, so a failing caller can explain and return in one statement.
static int say(char* why, size_t whySize, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(why, whySize, format, args);
    va_end(args);
    return -1;
}

const char* privateTempFolder(void)
{
    for (const char* name : { "TEMP", "TMP", "TMPDIR" }) {
        const char* dir = getenv(name);
        // A variable set to an empty string is passed over like an unset one. The pointer returned
        // belongs to the environment: the caller must not free it.
        if (dir && *dir)
            return dir;
    }
    return "/tmp";
}

bool ownedPrivately(const struct stat* st)
{
    // Only write bits count: 0644 passes, 0664 does not.
    return !S_ISLNK(st->st_mode) && st->st_uid == geteuid() && (st->st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool safeParent(const struct stat* st)
{
    if (!S_ISDIR(st->st_mode) || (st->st_uid != geteuid() && st->st_uid != 0))
        return false;
    // Mode 1777 passes through its sticky bit, 0777 fails.
    return (st->st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st->st_mode & S_ISVTX) != 0;
}

// Letters and digits from the kernel's generator: 62^12, some 71 bits.
static bool randomLetters(char* out)
{
    // Two bytes pick one letter: 1 and 0 make 256, and 256 % 62 = 8 gives 'I'.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[RANDOM_LETTERS * 2];
    size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // The kernel may give fewer bytes than asked for, so the next call continues after those
        // already there.
        got += (size_t)n;
    }
    // Two bytes a letter: the bias of 65536 mod 62 is below 0.1 %.
    for (int i = 0; i < RANDOM_LETTERS; i++)
        out[i] = alphabet[(bytes[2 * i] << 8 | bytes[2 * i + 1]) % 62];
    out[RANDOM_LETTERS] = '\0';
    return true;
}

// The new entry is what was made: this user's, of that kind, not a link.
static bool isOwnNew(int fd, bool folder)
{
    struct stat st;
    // The descriptor is examined, not the path, whose name could meanwhile lead elsewhere. A
    // folder's link count also counts its subfolders on many file systems, so only a file must
    // have exactly one.
    return fstat(fd, &st) == 0 && st.st_uid == geteuid() && (folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))
           && (folder || st.st_nlink == 1);
}

int makePrivate(PrivateKind kind, const char* dir, const char* prefix, const char* suffix, mode_t mode,
                char path[PRIVATE_PATH], char* why, size_t whySize)
{
    path[0] = '\0';
    struct stat parent;
    if (lstat(dir, &parent) != 0)
        return say(why, whySize, "the folder %s is not there (%s)", dir, strerror(errno));
    if (!safeParent(&parent))
        return say(why, whySize, "the folder %s is %s: set TEMP to a folder of your own", dir,
                   S_ISLNK(parent.st_mode) ? "a link" : !S_ISDIR(parent.st_mode) ? "no folder"
                   : (parent.st_uid != geteuid() && parent.st_uid != 0) ? "another user's"
                   : "one others may write in, and not sticky");
    bool folder = kind == PRIVATE_FOLDER;
    // Group and other bits are dropped: 0644 becomes 0600, 0755 becomes 0700, and 0044, which
    // leaves nothing, becomes 0600.
    mode = folder ? 0700 : (mode & 0700) ? (mode & 0700) : 0600;
    // Only a name already taken leads to another attempt; other failures return at once.
    for (int attempt = 0; attempt < 16; attempt++) {
        char letters[RANDOM_LETTERS + 1];
        if (!randomLetters(letters))
            return say(why, whySize, "the kernel gave no random bytes (%s)", strerror(errno));
        int n = snprintf(path, PRIVATE_PATH, "%s/%s%s%s", dir, prefix, letters, suffix ? suffix : "");
        // snprintf returns the length the whole path needs, so n equal to PRIVATE_PATH already
        // means a character was lost to the terminator.
        if (n < 0 || n >= PRIVATE_PATH) {
            path[0] = '\0';
            return say(why, whySize, "the path in %s is too long", dir);
        }
        int fd;
        if (folder) {
            if (mkdir(path, 0700) != 0) {
                if (errno == EEXIST)
                    continue;
                int e = errno;
                path[0] = '\0';
                return say(why, whySize, "cannot make a folder in %s (%s)", dir, strerror(e));
            }
            // mkdir gives no descriptor, so the folder is opened by name; the flags make that fail
            // if a link or a file now stands there.
            fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        } else {
            fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0 && errno == EEXIST)
                continue;
            if (fd < 0) {
                int e = errno;
                path[0] = '\0';
                return say(why, whySize, "cannot make a file in %s (%s)", dir, strerror(e));
            }
        }
        // fchmod restores bits the umask removed: under umask 0200 a 0600 file starts as 0400.
        if (fd < 0 || !isOwnNew(fd, folder) || fchmod(fd, mode) != 0) {
            // Not what was made here: left alone, as it is not ours to remove.
            if (fd >= 0)
                close(fd);
            path[0] = '\0';
            return say(why, whySize, "what was made in %s is not this user's own %s", dir, folder ? "folder" : "file");
        }
        if (folder) {
            close(fd);
            return 0;
        }
        // The open descriptor now belongs to the caller, who must close it.
        return fd;
    }
    path[0] = '\0';
    return say(why, whySize, "no new name in %s after 16 tries", dir);
}

bool writeWhole(int fd, const void* data, size_t length)
{
    const char* p = (const char*)data;
    while (length > 0) {
        ssize_t n = write(fd, p, length);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as failure, or the loop might never end.
        if (n <= 0)
            return false;
        p += n;
        length -= (size_t)n;
    }
    return true;
}

int replacePrivate(const char* dir, const char* name, const void* data, size_t length, mode_t mode,
                   char path[PRIVATE_PATH], char* why, size_t whySize)
{
    path[0] = '\0';
    struct stat st;
    // Stricter than safeParent: a single group or other bit refuses the folder, so 0755 fails.
    if (lstat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & 077) != 0)
        return say(why, whySize, "%s is no private folder of this user's", dir);
    char fresh[PRIVATE_PATH];
    int fd = makePrivate(PRIVATE_FILE, dir, ".vexa_new_", nullptr, mode, fresh, why, whySize);
    if (fd < 0)
        return -1;
    bool written = writeWhole(fd, data, length);
    // close comes first in the condition so that it runs even after a failed write; its own error
    // also counts as one.
    written = close(fd) == 0 && written;
    int n = snprintf(path, PRIVATE_PATH, "%s/%s", dir, name);
    if (!written || n < 0 || n >= PRIVATE_PATH || rename(fresh, path) != 0) {
        int e = errno;
        // The unfinished new file is removed; an older file under the final name stays as it was.
        unlink(fresh);
        path[0] = '\0';
        return say(why, whySize, "cannot write %s in %s (%s)", name, dir, written ? strerror(e) : "a failed write");
    }
    return 0;
}
