// Files and folders of this user's own in a shared temporary folder: a new
// name no one can guess, made exclusively, private, never through a link.
#pragma once
#include <cstddef>
#include <sys/stat.h>
#include <sys/types.h>

enum { PRIVATE_PATH = 4096 };

// The folder the gateway's temporary files go in: the first of TEMP, TMP and
// TMPDIR that is set, else /tmp.
const char* privateTempFolder(void);

// What lstat gave is a file of this user's (not a link) that no other user
// may write: the test for a file at a known name before it is trusted.
bool ownedPrivately(const struct stat* st);

// A folder new files may be made in, given as lstat found it: this user's or
// root's, not a link, and sticky where others may write in it (as /tmp), so
// that nobody else can rename or remove what is made there.
bool safeParent(const struct stat* st);

enum PrivateKind { PRIVATE_FILE, PRIVATE_FOLDER };

// Makes "<dir>/<prefix><12 random letters and digits><suffix>": a folder of
// mode 0700, or a file of `mode` (owner bits only; 0600 when 0), created with
// O_EXCL and O_NOFOLLOW, its mode set whatever the umask. The new path goes
// into `path`. A file comes back open for writing (the descriptor); a
// folder gives 0. On failure -1, with a line saying why in `why`.
int makePrivate(PrivateKind kind, const char* dir, const char* prefix, const char* suffix, mode_t mode,
                char path[PRIVATE_PATH], char* why, size_t whySize);

// Writes all `length` bytes to `fd`; false on a failed write.
bool writeWhole(int fd, const void* data, size_t length);

// A file of exactly `name` in `dir`, a private folder of this user's (mode
// 0700, not a link), holding `length` bytes of `data` with `mode`: written
// under a new name there and renamed over the old one, so that a reader never
// sees half of it and nothing in the folder is followed. 0, or -1 with `why`.
int replacePrivate(const char* dir, const char* name, const void* data, size_t length, mode_t mode,
                   char path[PRIVATE_PATH], char* why, size_t whySize);
