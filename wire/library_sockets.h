// The library's sockets: kept from programs this process starts, and the
// socket files of its routes removed once the routes are open.
#pragma once

// After every call, and between the slices of a wait (a route can open
// while this process waits for its next message).
void keepLibrarySocketsFromChildren(void);
