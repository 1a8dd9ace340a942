// Reading gateway inputs: one helper per kind of input, each failing one way.
#pragma once
#include "mex.h"
#include <cstdint>

// Truncate toward zero to int; NaN, infinities and out-of-range give INT32_MIN.
int scalarToInt(double value);
// The first element of a numeric input as a double, then scalarToInt.
int argInt(const mxArray* a);
double argDouble(const mxArray* a);
// Element i of a full numeric or logical array, as a double.
double elementAsDouble(const mxArray* a, size_t i);

// The gateway's one error exit: ends the call with "<who>(): <what>" (the
// system's texts end with a line feed where the reference gives one), or with
// `what` alone when who is null. Never returns.
[[noreturn]] void failCall(const char* who, const char* what);
// The same with an identifier, for an error the caller catches and reads.
[[noreturn]] void failCallWithId(const char* id, const char* what);
// The gateway's one form of argument error, where the system gives no text
// of its own: "vexa(<code>): argument <n> (<what>) must be <expected>", with
// the identifier vexa:badArgument. Arguments count as the caller writes
// them, the code being argument 1; NO_CODE stands for a call whose code is
// missing or unreadable ("vexa(...)").
enum { NO_CODE = -1 };
[[noreturn]] void failArgument(int code, int argument, const char* what, const char* expected);
// The same text as a printed line, for a refusal that answers with a status.
void printArgument(int code, int argument, const char* what, const char* expected);

// Output slot k as a new 1-by-1 double holding value.
mxArray* makeScalar(mxArray* plhs[], int k, double value);
void setScalar(mxArray* slot, double value);

// A string input, copied into a zero-filled mxCalloc block. Input of more
// than one row ends the call with `rowsRefused` (when null, the rows are
// read column by column, as the host stores them). Input that is not
// character data ends the call with `notText` (when null, it reads as "").
char* argString(const mxArray* a, const char* rowsRefused, const char* notText);

// Element count of a task-id list (double or any numeric class) and its ids,
// truncated, in an mxCalloc block. A list that is not full numeric data, or
// too long, ends the call with failArgument for that code and argument.
int* argTidList(const mxArray* a, int code, int argument, const char* what, int* count);
