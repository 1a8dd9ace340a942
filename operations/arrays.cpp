// Array transport operations: one whole array into the send buffer (706),
// or out of the receive buffer, whole (707) or name and rest apart (708, 709).
#include "host/args.h"
#include "host/operation.h"
#include "operations/session.h"
#include "wire/array_block.h"

// Carries whole arrays between the interpreter's argument slots and the pvme_ calls that pack and
// unpack them. Each operation makes its status scalar first, then stores the call's return code in
// it. Packing has the status in slot 0; the unpacking operations read from the session's receive
// state and put the status after their other outputs.
VEXA_OP(vexae_pkarray)
{
    (void)nlhs; (void)nrhs;
    char* name = argString(prhs[1], "vexae_pkarray(): mat_name must be single string\n",
                           "vexae_pkarray(): mxGetString() failed.\n");
    mxArray* status = makeScalar(plhs, 0, 0);
    setScalar(status, pvme_pkarray(prhs[0], name));
}

VEXA_OP(vexae_upkarray)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    mxArray* status = makeScalar(plhs, 2, 0);
    char* name = nullptr;
    setScalar(status, pvme_upkarray(&session->receive, &plhs[0], &name));
    // Without a name the slot still gets a string, an empty one.
    plhs[1] = mxCreateString(name ? name : "");
    if (!plhs[1])
        failCall("vexae_upkarray", "mxCreateString() failed.\n");
    // mxCreateString made its own copy, so the name is released here.
    if (name)
        mxFree(name);
}

VEXA_OP(vexae_upkarray_name)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    mxArray* status = makeScalar(plhs, 1, 0);
    char* name = nullptr;
    setScalar(status, pvme_upkarrayName(&session->receive, &name));
    plhs[0] = mxCreateString(name ? name : "");
    if (!plhs[0])
        failCall("vexae_upkarray_name", "mxCreateString() failed.\n");
    if (name)
        mxFree(name);
}

VEXA_OP(vexae_upkarray_rest)
{
    (void)nlhs; (void)nrhs; (void)prhs;
    mxArray* status = makeScalar(plhs, 1, 0);
    setScalar(status, pvme_upkarray_rest(&session->receive, &plhs[0]));
}
