// The daemon's life: start, halt, and the library's own files checked.
#pragma once

// Before a call that may enrol this process (it is not enrolled): the
// daemon's address file must be this user's own regular file that nobody
// else may write, or the call ends with vexa:foreignDaemon naming it; files
// this process's pid names (the library's pvmtmp<pid>.<n>) are removed as
// stale, or, another user's, end the call with vexa:staleFile naming them.
void checkLibraryFiles(void);

// Whether this process, not enrolled (or no longer), would ask the library
// to enrol it with a daemon known to be gone: nothing accepts connections
// at the socket its address names. False where it cannot be told.
bool daemonKnownGone(void);
