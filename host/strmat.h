// Conversions between character matrices or int arrays and host arrays.
// All memory comes from mxCalloc and is released with the call.
#pragma once
#include "mex.h"
#include <cstdint>

int strmat2str(const mxArray* matrix, char*** list, uint64_t* count);
int strmat2strnull(const mxArray* matrix, char*** list);
int str2strmat(const char** strings, uint64_t count, mxArray** slot);
int int2mat(const int* values, int count, mxArray** slot);
int StrReshape(const char* buffer, char** list, int rows, int cols);
