// Exit-hook registry: two hook slots sharing the module's one mexAtExit registration.
#pragma once

typedef void (*ExitHook)(void);

int atExitSubscribe(ExitHook hook);
int atExitUnsubscribe(ExitHook hook);
int atExitIsSubscribed(ExitHook hook);
void atExitRunHooks(void);
