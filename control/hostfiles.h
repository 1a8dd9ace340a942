// Host files: the per-user default host file in a shared directory, and the
// private temporary host file a daemon is started from.
#pragma once
#include <cstddef>

enum { PATH_BUFFER = 272 };

// The default host file's path, from TEMP (or TMP) and the user name; false
// after printing `who`'s line when there is no directory or the path does not
// fit the buffer.
bool defaultConfigPath(char path[PATH_BUFFER], const char* who);

// Opens a per-user file at a predictable name in a shared directory: never
// through a link, never blocking (a FIFO there), and only a regular file of
// this user; opened to read, one no other user may write (opened to write,
// it is made so). `flags` as for open(2), O_CREAT allowed. The descriptor, or -1
// (errno ENOENT when there is no such file).
int openOwnFile(const char* path, int flags);

// The text of a per-user file (the default host file, a daemon's address
// file), opened with openOwnFile, at most `capacity` - 1 bytes and a
// terminator, into `text`. 1 read, 0 no such file, -1 refused (not a
// regular file of this user, unreadable, or larger than the buffer).
int readOwnFile(const char* path, char* text, size_t capacity);

// Writes `count` lines, or `length` bytes of text, to a fresh private file
// (mode 0600, host/private_files.h) in TEMP, TMP, TMPDIR or /tmp; the name is
// written into `name`. 0, or -1 after printing the line of the failed step.
int writeTemporaryHostFile(char name[PATH_BUFFER], int count, char** lines,
                           const char* text, size_t length);

int pvme_default_config(int count, char** lines);
