// The library's sockets, kept from programs this process starts.
#pragma once

// After every call: the sockets the library opened since are closed in
// programs this process starts.
void keepLibrarySocketsFromChildren(void);
