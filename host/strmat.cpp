// Character-matrix rows to C strings and back, int arrays to double columns.
#include "host/strmat.h"

// Row i of a column-major m-by-n buffer, trailing blanks removed.
static char* rowTrimmed(const char* buffer, size_t i, size_t m, size_t n)
{
    char* row = (char*)mxCalloc(n + 1, 1);
    if (!row)
        return nullptr;
    // Row i is spread over the buffer in steps of m: the 2-by-3 matrix with rows "abc" and "de "
    // is stored as "adbec ", and row 1 takes places 1, 3 and 5.
    for (size_t j = 0; j < n; j++)
        row[j] = buffer[i + j * m];
    size_t len = n;
    // Only blanks at the end go; inner ones stay, and a row of blanks becomes an empty string.
    while (len > 0 && row[len - 1] == ' ')
        len--;
    row[len] = '\0';
    return row;
}

// Shared by both list conversions: `extra` entries follow the m rows.
static int rowsToList(const mxArray* matrix, char*** list, size_t extra, bool freeOnFail)
{
    size_t m = mxGetM(matrix);
    // Tested before the class, so a matrix of any class without rows succeeds, with a list holding
    // a single null pointer.
    if (m == 0) {
        *list = (char**)mxCalloc(1, sizeof(char*));
        return *list ? 0 : -1;
    }
    size_t n = mxGetN(matrix);
    char* buffer = (char*)mxCalloc(m * n + 1, 1);
    if (!buffer)
        return -1;
    if (!mxIsChar(matrix) || mxGetString(matrix, buffer, m * n + 1) != 0) {
        // When not freed here, the buffer is left to the MEX memory manager, which releases
        // mxCalloc memory when the call ends.
        if (freeOnFail)
            mxFree(buffer);
        return -1;
    }
    // mxCalloc zeroes the list, so the `extra` entries after the rows are null pointers.
    char** rows = (char**)mxCalloc(m + extra, sizeof(char*));
    if (!rows) {
        if (freeOnFail)
            mxFree(buffer);
        return -1;
    }
    for (size_t i = 0; i < m; i++) {
        rows[i] = rowTrimmed(buffer, i, m, n);
        if (!rows[i])
            return -1;
    }
    mxFree(buffer);
    *list = rows;
    return 0;
}

int strmat2str(const mxArray* matrix, char*** list, uint64_t* count)
{
    *count = mxGetM(matrix);
    return rowsToList(matrix, list, 0, true);
}

int strmat2strnull(const mxArray* matrix, char*** list)
{
    // The one extra entry is the null that ends the list, since no count is returned: 2 rows give
    // 3 entries.
    return rowsToList(matrix, list, 1, false);
}

int str2strmat(const char** strings, uint64_t count, mxArray** slot)
{
    *slot = mxCreateCharMatrixFromStrings((mwSize)count, strings);
    return *slot ? 0 : -1;
}

int int2mat(const int* values, int count, mxArray** slot)
{
    *slot = mxCreateDoubleMatrix((mwSize)(int64_t)count, 1, mxREAL);
    if (!*slot)
        return -1;
    double* p = mxGetPr(*slot);
    for (int i = 0; i < count; i++)
        p[i] = values[i];
    return 0;
}

// The caller supplies `list` with room for `rows` pointers; each string is allocated here.
int StrReshape(const char* buffer, char** list, int rows, int cols)
{
    for (int i = 0; i < rows; i++) {
        list[i] = (char*)mxCalloc((size_t)cols + 1, 1);
        if (!list[i])
            return -1;
        for (int j = 0; j < cols; j++) {
            // Indexes are widened before multiplying, so a large matrix does not overflow int.
            char c = buffer[(size_t)i + (size_t)j * rows];
            // Unlike rowTrimmed, this cuts at the first blank: "ab cd" becomes "ab". The zeroed
            // allocation supplies the terminator.
            if (c == ' ')
                break;
            list[i][j] = c;
        }
    }
    return 0;
}
