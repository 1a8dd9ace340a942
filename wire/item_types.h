// The item types of the library's pack and unpack calls, and how the library
// lays them out: this host's bytes one item after another (raw, in place), or
// XDR's big-endian 4-byte words (a short in a word of its own, 8 bytes for a
// double, a run of bytes padded to whole words).
#pragma once
#include <cstdint>

enum ItemType { ITEM_BYTE, ITEM_SHORT, ITEM_USHORT, ITEM_INT, ITEM_UINT, ITEM_FLOAT, ITEM_DOUBLE };

// Bytes of one item here and in XDR, indexed by ItemType.
struct ItemSize {
    int64_t native, xdr;
};
inline constexpr ItemSize itemSizes[] = {
    /* ITEM_BYTE */ { 1, 1 },  /* ITEM_SHORT */ { 2, 4 }, /* ITEM_USHORT */ { 2, 4 }, /* ITEM_INT */ { 4, 4 },
    /* ITEM_UINT */ { 4, 4 },  /* ITEM_FLOAT */ { 4, 4 }, /* ITEM_DOUBLE */ { 8, 8 },
};

// One XDR word, from its bytes and into them.
inline uint32_t xdrWord(const unsigned char* b)
{
    return (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3];
}
inline void putXdrWord(unsigned char* out, uint32_t v)
{
    out[0] = (unsigned char)(v >> 24);
    out[1] = (unsigned char)(v >> 16);
    out[2] = (unsigned char)(v >> 8);
    out[3] = (unsigned char)v;
}
