// vexa(2014): the layer's files and folders under TEMP, made the one way the
// gateway makes its own (host/private_files.h).
#include "host/args.h"
#include "host/operation.h"
#include "host/private_files.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>

enum { CODE = 2014 };

// A plain file name: letters, digits and _ . + -, not beginning with a dot.
static bool plainName(const char* s)
{
    if (!*s || *s == '.' || strlen(s) > 200)
        return false;
    for (; *s; s++)
        if (!(isalnum((unsigned char)*s) || strchr("_.+-", *s)))
            return false;
    return true;
}

// [path, why] = vexa(2014, kind, name[, folder[, data[, mode]]]):
//   "folder": a new folder <folder>/<name><12 random characters>, mode 0700;
//   "file":   a new file named so, holding data (uint8 or char), mode `mode`
//             (owner bits; 0600 when absent or 0);
//   "named":  the file <folder>/<name> itself, in a private folder of this
//             user's, written as a new file and renamed over the old one.
// The folder is TEMP's (else TMP's, TMPDIR's, /tmp) when absent or "".
// The new path, or "" with the reason in `why`.
VEXA_OP(vexax_private_path)
{
    (void)nlhs;
    const char* kinds = "\"folder\", \"file\" or \"named\"";
    bool kindText = mxIsChar(prhs[0]) && mxGetM(prhs[0]) <= 1;
    char* kind = kindText ? argString(prhs[0], nullptr, nullptr) : nullptr;
    bool folder = kind && strcmp(kind, "folder") == 0, named = kind && strcmp(kind, "named") == 0;
    if (!folder && !named && !(kind && strcmp(kind, "file") == 0))
        failArgument(CODE, 2, "kind", kinds);
    const char* plain = "a plain file name (letters, digits and _ . + -, no dot first)";
    if (!mxIsChar(prhs[1]) || mxGetM(prhs[1]) > 1)
        failArgument(CODE, 3, "name", plain);
    char* name = argString(prhs[1], nullptr, nullptr);
    if (!plainName(name))
        failArgument(CODE, 3, "name", plain);
    if (nrhs > 2 && (!mxIsChar(prhs[2]) || mxGetM(prhs[2]) > 1))
        failArgument(CODE, 4, "folder", "a string of one row");
    char* dir = nrhs > 2 ? argString(prhs[2], nullptr, nullptr) : nullptr;
    if (!dir || !*dir)
        dir = (char*)privateTempFolder();
    const void* data = nullptr;
    size_t length = 0;
    if (nrhs > 3 && !folder) {
        if (!(mxIsUint8(prhs[3]) || mxIsChar(prhs[3])) || mxIsComplex(prhs[3]))
            failArgument(CODE, 5, "data", "a uint8 or char array");
        length = mxGetNumberOfElements(prhs[3]);
        data = mxGetData(prhs[3]);
    }
    mode_t mode = 0600;
    if (nrhs > 4) {
        int m = argInt(prhs[4]);
        if (m < 0 || m > 0777)
            failArgument(CODE, 6, "mode", "a file mode from 0 to 511 (octal 777; the owner bits are kept)");
        mode = (mode_t)m;
    }
    char path[PRIVATE_PATH], why[600] = "";
    int rc;
    if (named) {
        rc = replacePrivate(dir, name, data, length, mode, path, why, sizeof why);
    } else {
        rc = makePrivate(folder ? PRIVATE_FOLDER : PRIVATE_FILE, dir, name, nullptr, mode, path, why, sizeof why);
        if (rc >= 0 && !folder) {
            bool written = writeWhole(rc, data, length);
            if (close(rc) != 0 || !written) {
                unlink(path);
                snprintf(why, sizeof why, "cannot write the new file in %s", dir);
                path[0] = '\0';
            }
        }
    }
    plhs[0] = mxCreateString(path);
    plhs[1] = mxCreateString(why);
}
