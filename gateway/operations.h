// The gateway's operations, as the code table names them, and its rows.
#pragma once
#include "host/operation.h"

// The operations written out; the one-call ones are adapters of
// operations/one_call.h, named in the code table.
// Virtual machine, contexts, options and information.
VEXA_OP(vexa_addhosts); VEXA_OP(vexa_delhosts); VEXA_OP(vexa_mstat);
VEXA_OP(vexa_config); VEXA_OP(vexa_tasks); VEXA_OP(vexa_perror);
VEXA_OP(vexa_archcode); VEXA_OP(vexa_getfds); VEXA_OP(vexa_version);
// Tasks.
VEXA_OP(vexa_spawn); VEXA_OP(vexa_export); VEXA_OP(vexa_unexport); VEXA_OP(vexa_catchout);
VEXA_OP(vexa_exit); VEXA_OP(vexa_notify);
// Message buffers.
VEXA_OP(vexa_initsend); VEXA_OP(vexa_mkbuf); VEXA_OP(vexa_setrbuf); VEXA_OP(vexa_bufinfo); VEXA_OP(vexa_freebuf);
// Typed pack and unpack.
VEXA_OP(vexa_pkdouble); VEXA_OP(vexa_pkstr); VEXA_OP(vexa_pkint); VEXA_OP(vexa_upkdouble);
VEXA_OP(vexa_upkstr); VEXA_OP(vexa_upkint); VEXA_OP(vexa_pkfloat); VEXA_OP(vexa_upkfloat);
// Send and receive.
VEXA_OP(vexa_send); VEXA_OP(vexa_recv); VEXA_OP(vexa_mcast);
VEXA_OP(vexa_nrecv); VEXA_OP(vexa_trecv);
// Mailbox.
VEXA_OP(vexa_putinfo); VEXA_OP(vexa_recvinfo); VEXA_OP(vexa_delinfo); VEXA_OP(vexa_getmboxinfo);
// Virtual machine control and supervised spawn.
VEXA_OP(vexae_halt); VEXA_OP(vexae_start_pvmd); VEXA_OP(vexae_default_config);
VEXA_OP(vexae_running); VEXA_OP(vexae_spawn);
// Array transport.
VEXA_OP(vexae_pkarray); VEXA_OP(vexae_upkarray); VEXA_OP(vexae_upkarray_name);
VEXA_OP(vexae_upkarray_rest);
// Module control.
VEXA_OP(pvme_link); VEXA_OP(pvme_unlink);
// Extensions: codes of our own, 2000 and up.
VEXA_OP(vexax_send_array); VEXA_OP(vexax_recv_array); VEXA_OP(vexax_recv_arrays);
VEXA_OP(vexax_spawn_hosts); VEXA_OP(vexax_send_checked); VEXA_OP(vexax_recv_checked);
VEXA_OP(vexax_recheck_files); VEXA_OP(vexax_end_with_parent);
VEXA_OP(vexax_lend); VEXA_OP(vexax_borrow); VEXA_OP(vexax_keep_freed_memory); VEXA_OP(vexax_borrow_many); VEXA_OP(vexax_lend_many);
VEXA_OP(vexax_kept_relay_header); VEXA_OP(vexax_private_path);
VEXA_OP(vexax_keep_daemon);
// After every call that may enrol this process: the enrolment the checked
// codes take as ready, and the PVM_VMID it was made under.
void noteEnrolment(void);

struct CodeRow {
    int code;
    const char* name;
    OperationFn fn;
    int inputs;        // inputs after the code that the operation reads
    const char* args;  // their names, comma-separated: "tid, msgtag"
    int slots;   // output slots the operation fills
    // The slot (from 1) of the status for a code whose library call may
    // enrol this process; 0 for one that never does.
    int statusSlot = 1;
};

// The code table, ordered by code; findOperation returns null for unknown codes.
const CodeRow* findOperation(int code);
