// purgevar: removes one environment variable, so processes started afterwards
// do not inherit it.
#include "mex.h"
#include <cstdlib>
#include <cstring>

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[])
{
    (void)plhs;
    if (nrhs != 1)
        mexErrMsgTxt("One input argument is required.");
    if (nlhs >= 1)
        mexErrMsgTxt("None output argument is accepted.");
    if (!mxIsChar(prhs[0]) || mxGetM(prhs[0]) != 1)
        mexErrMsgTxt("input argument must be a single string");
    size_t n = mxGetN(prhs[0]);
    char* name = (char*)calloc(n + 2, 1);
    if (!name)
        mexErrMsgTxt("mxCalloc() failed");
    if (mxGetString(prhs[0], name, n + 1) != 0) {
        free(name);
        mexErrMsgTxt("mxGetString(prhs[0],str,n) failed");
    }
    // glibc's putenv("NAME=") keeps the variable with an empty value; unsetenv
    // removes it, for this process and for every process it starts.
    unsetenv(name);
    free(name);
}
