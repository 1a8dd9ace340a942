// Exit-hook registry. Each module that links this file gets its own slots and flag.
#include "host/exit_hooks.h"
#include "mex.h"

enum { HOOK_SLOTS = 2 };

static ExitHook hookSlots[HOOK_SLOTS];
static int hooksInstalled;

int atExitSubscribe(ExitHook hook)
{
    if (!hooksInstalled) {
        if (mexAtExit(atExitRunHooks) != 0) {
            mexPrintf("atExitSubscribe(): mexAtExit() failed\n");
            return -1;
        }
        hooksInstalled = 1;
    }
    for (int i = 0; i < HOOK_SLOTS; i++) {
        if (!hookSlots[i]) {
            hookSlots[i] = hook;
            return 0;
        }
    }
    mexPrintf("atExitSubscribe(): Can't subscribe exit function. Maximum number reached.\n");
    return -1;
}

int atExitUnsubscribe(ExitHook hook)
{
    for (int i = 0; i < HOOK_SLOTS; i++) {
        if (hookSlots[i] == hook) {
            hookSlots[i] = nullptr;
            return 0;
        }
    }
    mexPrintf("atExitUnsubscribe(): Can't unsubscribe. Function was not subscribed\n");
    return -1;
}

int atExitIsSubscribed(ExitHook hook)
{
    for (int i = 0; i < HOOK_SLOTS; i++)
        if (hookSlots[i] == hook)
            return 1;
    return 0;
}

// Highest slot first; each slot is read when reached, so a hook that empties
// the other slot while running keeps it from running.
void atExitRunHooks(void)
{
    for (int i = HOOK_SLOTS - 1; i >= 0; i--) {
        ExitHook hook = hookSlots[i];
        if (hook)
            hook();
    }
}
