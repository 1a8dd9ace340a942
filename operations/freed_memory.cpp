// How this process's allocator treats the memory it frees: a large array
// made right after one freed can reuse that memory instead of faulting new
// pages in, which costs more than the copy that fills them.
#include "host/args.h"
#include "host/operation.h"
#include <malloc.h>

// vexa(2010, mmap_bytes, trim_bytes): allocations up to mmap_bytes come from
// the heap (and are kept for reuse when freed), and up to trim_bytes of free
// memory stay at its top; a value of 0 or less leaves that setting as it
// is. Status 0, or -1 when the allocator refused a setting.
VEXA_OP(vexax_keep_freed_memory)
{
    (void)nlhs; (void)nrhs;
    int settings[2] = { M_MMAP_THRESHOLD, M_TRIM_THRESHOLD };
    int status = 0;
    for (int k = 0; k < 2; k++) {
        int bytes = argInt(prhs[k]);
        if (bytes > 0 && mallopt(settings[k], bytes) != 1)
            status = -1;
    }
    makeScalar(plhs, 0, status);
}
