// What an object image may hold before the host is asked to load it.
#pragma once
#include <cstddef>
#include <cstdint>

// Checks a whole image in the host's binary format (Octave's, as the packer
// writes it before compression): one variable "t" of known types, nested at
// most `depthLeft` levels, whose loaded values take at most `memoryLimit`
// bytes. Null when it may be loaded, else what is wrong.
const char* checkImage(const unsigned char* image, size_t size, int depthLeft, int64_t memoryLimit);
