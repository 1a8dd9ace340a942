/*
 * Queries pvm_tasks for one tid and accepts only a single, matching record.
 */
#include "operations/task_process.h"
#include <pvm3.h>

int processOfTask(int tid)
{
    struct pvmtaskinfo* info = nullptr;
    int count = 0;
    if (pvm_tasks(tid, &count, &info) < 0 || count != 1 || info[0].ti_tid != tid)
        return 0;
    return info[0].ti_pid;
}
