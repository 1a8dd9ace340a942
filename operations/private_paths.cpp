// vexa(2014): the layer's files and folders under TEMP, made the one way the
// gateway makes its own (host/private_files.h).
#include "host/args.h"
#include "host/operation.h"
#include "host/private_files.h"
#include <cctype>
#include <cstdio>
#include <cstring>
#include <unistd.h>

static const char WHO[] = "vexax_private_path";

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
    const char* notText = "vexax_private_path(): the kind (\"folder\", \"file\" or \"named\") and the name are strings";
    char* kind = argString(prhs[0], notText, notText);
    char* name = argString(prhs[1], notText, notText);
    bool folder = strcmp(kind, "folder") == 0, named = strcmp(kind, "named") == 0;
    if (!folder && !named && strcmp(kind, "file") != 0)
        failCall(WHO, "the kind is \"folder\", \"file\" or \"named\"");
    if (!plainName(name))
        failCall(WHO, "the name is a plain file name (letters, digits and _ . + -, no dot first)");
    const char* badFolder = "vexax_private_path(): the folder is a string";
    char* dir = nrhs > 2 ? argString(prhs[2], badFolder, badFolder) : nullptr;
    if (!dir || !*dir)
        dir = (char*)privateTempFolder();
    const void* data = nullptr;
    size_t length = 0;
    if (nrhs > 3 && !folder) {
        if (!(mxIsUint8(prhs[3]) || mxIsChar(prhs[3])) || mxIsComplex(prhs[3]))
            failCall(WHO, "the data are a uint8 or char array");
        length = mxGetNumberOfElements(prhs[3]);
        data = mxGetData(prhs[3]);
    }
    mode_t mode = 0600;
    if (nrhs > 4) {
        int m = argInt(prhs[4]);
        if (m < 0 || m > 0777)
            failCall(WHO, "the mode is a file mode, 0 to 511 (octal 777; the owner bits are kept)");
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
