// Switching the library's own error lines off and on again.
#include "wire/library_reports.h"
#include <pvm3.h>

int silenceReports(void)
{
    return pvm_setopt(PvmAutoErr, 0);
}

void restoreReports(int previous)
{
    if (previous >= 0)
        pvm_setopt(PvmAutoErr, previous);
}
