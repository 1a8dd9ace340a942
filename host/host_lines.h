// Host names and host-file lines, checked before PVM's daemon passes them to
// a remote shell.
#pragma once

// Whether a host name or host-file line can go to the daemon as it is: the
// daemon hands a host's name, login (lo=) and address (ip=) to the remote
// shell and writes the name into the command the other side runs, so a
// quote, a line end or `$(...)` there would run. A name is letters, digits,
// '.', '-' and '_', starting with a letter or digit, optionally after
// "user@"; a line is such a name (or "*"; '&' before it), then fields of
// those characters and "/:~+,%@=", with $NAME or ${NAME} for a variable the
// daemon expands, none starting with '-'. A blank line is safe. The layer's
// vexa_host_safe reads them the same way.
bool hostLineIsSafe(const char* line);

// Ends the call with vexa:badArgument, naming operation `code` and the first
// of the `count` lines that is not safe; returns when all are.
void requireSafeHostLines(int code, char** lines, int count);
