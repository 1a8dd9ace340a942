// The library's own error lines (PvmAutoErr), switched off around calls whose
// failure is expected and handled: a probe of a dead daemon, a wait that asks again;
// and its own record of this process's enrolment.
#pragma once

// The library's record of this process's task id, -1 while it is not
// enrolled: reading it asks no daemon anything (pvm_mytid would try to enrol,
// and print its complaints when no daemon runs).
extern "C" int pvmmytid;

// Turns the library's reports off; the previous setting, for restoreReports.
int silenceReports(void);
void restoreReports(int previous);
