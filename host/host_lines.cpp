// Host names and host-file lines, checked before PVM's daemon passes them to
// a remote shell.
#include "host/host_lines.h"
#include "mex.h"
#include <cstdio>
#include <cstring>

// Splits a line at spaces and tabs and matches each field against a fixed set of ASCII characters:
// the first field as a host, later ones as options. The helpers work on half-open ranges [p, end)
// inside the caller's string, so nothing is copied. requireSafeHostLines runs this over several
// lines and raises the error at the first one refused.
static bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

static bool isNameChar(char c)
{
    return isAlnum(c) || c == '.' || c == '-' || c == '_';
}

// [first][name chars]* over [p, end), `first` allowing what may lead.
static bool isName(const char* p, const char* end, bool underscoreFirst)
{
    if (p == end || !(isAlnum(*p) || (underscoreFirst && *p == '_')))
        return false;
    for (; p < end; p++)
        if (!isNameChar(*p))
            return false;
    return true;
}

static bool isHostField(const char* p, const char* end)
{
    // The caller passes no empty field, so *p can be read; a lone "&" leaves an empty range, which
    // isName refuses.
    if (*p == '&')
        p++;
    if (end - p == 1 && *p == '*')
        return true;
    const char* at = (const char*)memchr(p, '@', (size_t)(end - p));
    // Only the first '@' splits: "a@b@c" fails because "b@c" is no name, and "@host" because the
    // user part is empty.
    if (at && !isName(p, at, true))
        return false;
    return isName(at ? at + 1 : p, end, false);
}

// Option characters, and $NAME or ${NAME}.
static bool isValue(const char* p, const char* end)
{
    while (p < end) {
        // strchr would also match a terminating null, but p < end keeps *p inside the field.
        if (isNameChar(*p) || strchr("/:~+,%@=", *p)) {
            p++;
            continue;
        }
        if (*p != '$' || ++p == end)
            return false;
        bool braced = *p == '{';
        if (braced)
            p++;
        // A variable name cannot be empty or start with a digit, so "${}" and "$1" fail; in
        // "$HOME/bin" the name ends at '/', which the outer loop then takes.
        if (p == end || !(isAlnum(*p) || *p == '_') || (*p >= '0' && *p <= '9'))
            return false;
        while (p < end && (isAlnum(*p) || *p == '_'))
            p++;
        if (braced && (p == end || *p++ != '}'))
            return false;
    }
    return true;
}

static bool isOptionField(const char* p, const char* end)
{
    size_t n = (size_t)(end - p);
    // Decided here, not by the wider isValue: "lo=$USER" and a bare "lo=" are refused.
    if (n >= 3 && strncmp(p, "lo=", 3) == 0)
        return isName(p + 3, end, true);
    if (n >= 3 && strncmp(p, "ip=", 3) == 0)
        return isName(p + 3, end, false);
    return *p != '-' && isValue(p, end);
}

bool hostLineIsSafe(const char* line)
{
    // Where char is signed, bytes above 127 are negative and fail the first test.
    for (const char* c = line; *c; c++)
        if ((*c < 32 && *c != '\t') || *c > 126)
            return false;
    bool first = true;
    for (const char* p = line;;) {
        while (*p == ' ' || *p == '\t')
            p++;
        if (!*p)
            return true;
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t')
            end++;
        if (!(first ? isHostField(p, end) : isOptionField(p, end)))
            return false;
        first = false;
        p = end;
    }
}

void requireSafeHostLines(int code, char** lines, int count)
{
    for (int i = 0; i < count; i++) {
        if (hostLineIsSafe(lines[i]))
            continue;
        // The line as Octave's undo_string_escapes shows it: a line end as \n.
        char shown[256];
        size_t n = 0;
        // The longest piece, \xNN, takes four characters and a null, hence the 5; a longer line is
        // shown cut off.
        for (const unsigned char* c = (const unsigned char*)lines[i]; *c && n + 5 < sizeof shown; c++) {
            if (*c >= 32 && *c < 127 && *c != '\\' && *c != '"')
                shown[n++] = (char)*c;
            else if (*c == '\n' || *c == '\r' || *c == '\t' || *c == '\\' || *c == '"')
                n += (size_t)snprintf(shown + n, sizeof shown - n, "\\%c",
                                      *c == '\n' ? 'n' : *c == '\r' ? 'r' : *c == '\t' ? 't' : (char)*c);
            else
                n += (size_t)snprintf(shown + n, sizeof shown - n, "\\x%02x", *c);
        }
        shown[n] = '\0';
        mexErrMsgIdAndTxt("vexa:badArgument",
                          "vexa(%d): host \"%s\" cannot be passed safely to a remote shell: give a host name of "
                          "letters, digits, \".\", \"-\" and \"_\" (optionally user@ before it), and host-file "
                          "options of the same characters",
                          code, shown);
    }
}
