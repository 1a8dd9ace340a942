// The library's own error lines (PvmAutoErr), switched off around calls whose
// failure is expected and handled: a probe of a dead daemon, a wait that asks again.
#pragma once

// Turns the library's reports off; the previous setting, for restoreReports.
int silenceReports(void);
void restoreReports(int previous);
