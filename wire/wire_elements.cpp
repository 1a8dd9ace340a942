// The element table of the array block, one row per class with element data.
#include "wire/array_block.h"

// Adjacent string literals are joined at compile time, so the argument must itself be a literal; a
// char pointer variable would not compile. PK_PR("pvm_pkint") gives "pvmepkmatPrPi(): pvm_pkint()
// failed while packing pr[].\n", with the parentheses after the call name supplied here.
#define PK_PR(call) "pvmepkmatPrPi(): " call "() failed while packing pr[].\n"
#define PK_PI(call) "pvmepkmatPrPi(): " call "() failed while packing pi[].\n"
#define UPK_PR(call) "pvmeupkmatPrPi(): " call "() failed while unpacking pr[].\n"
#define UPK_PI(call) "pvmeupkmatPrPi(): " call "() failed while unpacking pi[].\n"

// Indexed by class id 3 to 15. The texts are the system's own, odd ones included.
static const WireElement wireElements[] = {
    /* 3 logical */ { 1, 1, ITEM_BYTE, PK_PR("pvm_pkbyte"), nullptr, UPK_PR("pvm_upkbyte"), nullptr },
    /* 4 char */ { 1, 2, ITEM_USHORT, PK_PR("pvm_pkushort"), nullptr, UPK_PR("pvm_upkbyte"), nullptr },
    /* 5 */ { 0, 0, ITEM_BYTE, nullptr, nullptr, nullptr, nullptr },
    /* 6 double */ { 8, 8, ITEM_DOUBLE, PK_PR("pvm_pkdouble"), PK_PI("pvm_pkdouble"),
                     UPK_PR("pvm_upkdouble"), UPK_PI("pvm_upkdouble") },
    /* 7 single */ { 4, 4, ITEM_FLOAT, PK_PR("pvm_pkfloat"), PK_PI("pvm_pkfloat"),
                     UPK_PR("pvm_upkfloat"), UPK_PI("pvm_upkfloat") },
    /* 8 int8 */ { 1, 1, ITEM_BYTE, PK_PR("pvm_pkbyte"), PK_PI("pvm_pkbyte"),
                   UPK_PR("pvm_upkbyte"), UPK_PI("pvm_upkbyte") },
    /* 9 uint8 */ { 1, 1, ITEM_BYTE, PK_PR("pvm_pkbyte"), PK_PI("pvm_pkbyte"),
                    UPK_PR("pvm_upkbyte"), UPK_PI("pvm_upkbyte") },
    /* 10 int16 */ { 2, 2, ITEM_SHORT, PK_PR("pvm_pkshort"), PK_PI("pvm_pkshort"),
                     UPK_PR("pvm_upkshort"), UPK_PI("pvm_upkshort") },
    /* 11 uint16 */ { 2, 2, ITEM_USHORT, PK_PR("pvm_pkushort"), PK_PI("pvm_pkushort"),
                      UPK_PR("pvm_upkushort"), UPK_PI("pvm_upkushort") },
    /* 12 int32 */ { 4, 4, ITEM_INT, PK_PR("pvm_pkint"), PK_PI("pvm_pkint"),
                     UPK_PR("pvm_upkint"), UPK_PI("pvm_upkint") },
    /* 13 uint32 */ { 4, 4, ITEM_UINT, PK_PR("pvm_pukint"), PK_PI("pvm_pkuint"),
                      UPK_PR("pvm_upkuint"), UPK_PI("pvm_upkuint") },
    /* 14 int64 */ { 8, 8, ITEM_DOUBLE, "pvmepkmatPrPi(): pvm_pkdouble() failed while unpacking pr[].\n",
                     nullptr, UPK_PR("pvm_upkdouble"), "pvmeupkmatPrPi(): pvm_double() failed while unpacking pr[].\n" },
    /* 15 uint64 */ { 8, 8, ITEM_DOUBLE, "pvmeupkmatPrPi(): pvm_pkdouble() failed while unpacking pr[].\n",
                      nullptr, UPK_PR("pvm_upkdouble"), "pvmeupkmatPrPi(): pvm_double() failed while unpacking pr[].\n" },
};

// Returns a pointer into the static table, so the row lives as long as the program and must not be
// freed. Ids without element data give nullptr, which callers have to test before reading the row.
const WireElement* wireElement(int classId)
{
    // The void class lies inside the range and needs its own test. Its zeroed row exists only to
    // keep the later rows at their positions.
    if (classId < mxLOGICAL_CLASS || classId > mxUINT64_CLASS || classId == mxVOID_CLASS)
        return nullptr;
    // Rows are found by position alone: double, id 6, gives 6 - 3 = 3, the fourth row. Inserting,
    // removing or reordering a row would shift the ones after it.
    return &wireElements[classId - mxLOGICAL_CLASS];
}

// Rewrites the buffer in place so that each byte is exactly 0 or 1: 0, 2, 255 becomes 0, 1, 1.
// Count is in bytes, one per logical element; with zero or less, data is never dereferenced.
void normaliseLogical(void* data, int64_t count)
{
    unsigned char* bytes = (unsigned char*)data;
    for (int64_t i = 0; i < count; i++)
        bytes[i] = bytes[i] != 0;
}
