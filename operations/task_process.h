// The process behind a task, as the daemon lists it.
#pragma once

// The process id of task `tid`, 0 when the daemon lists no such task.
int processOfTask(int tid);
