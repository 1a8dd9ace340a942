// A walk over an object image in Octave's binary format, checking every
// record against what follows it before the interpreter's own loader (which
// recurses without bound and allocates what a header declares) sees it.
//
// The format: "Octave-1-L" (or -B for big-endian) and a float-format byte,
// then records: int32 name length and name, int32 doc length and doc, a
// global byte, the byte 255, int32 type-name length and type name, then the
// type's own data. Containers (cells, structures, captured variables of
// anonymous functions) hold further records.
#include "wire/image_check.h"
#include <cmath>
#include <cstdlib>
#include <cstring>

// Walks a serialized image front to back without building any value, and stops at the first thing
// it can't accept. The cursor, the bytes left, the memory budget and the first reason for refusal
// sit in one walk state that the readers share. Control runs from the header check to a record,
// from its type name through a table to a reader for that kind of data, and for containers back to
// records one level deeper. Sizes are compared with the bytes left before they are used, and the
// cost of loading is charged to the budget along the way.
struct ImageWalk {
    const unsigned char* at;
    size_t left;
    bool swap;           // the image is big-endian
    int depthLeft;
    int64_t memoryLeft;
    const char* why;
};

enum {
    RECORD_COST = 64,      // what one loaded value costs the host besides its data
    TYPE_NAME_LIMIT = 64,
    TEXT_LIMIT = 1 << 20   // names, documentation, function text
};

// Keeps the first reason only, so an outer reader can't overwrite the more exact one, and returns
// false so that callers can refuse in a single return statement.
static bool refuse(ImageWalk* w, const char* why)
{
    if (!w->why)
        w->why = why;
    return false;
}

// Consumes n bytes, copying them when `out` is given and skipping them when it is null. The length
// is checked first, so a failed call leaves the cursor where it was.
static bool take(ImageWalk* w, void* out, size_t n)
{
    if (n > w->left)
        return refuse(w, "the image ends inside a record");
    if (out)
        memcpy(out, w->at, n);
    w->at += n;
    w->left -= n;
    return true;
}

static bool readInt32(ImageWalk* w, int32_t* v)
{
    unsigned char b[4];
    if (!take(w, b, 4))
        return false;
    // Built by shifts, the value doesn't depend on this host's byte order: the bytes 0, 0, 1, 0
    // give 256 in a big-endian image and 65536 in a little-endian one.
    uint32_t u = w->swap ? (uint32_t)b[0] << 24 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 8 | b[3]
                         : (uint32_t)b[3] << 24 | (uint32_t)b[2] << 16 | (uint32_t)b[1] << 8 | b[0];
    *v = (int32_t)u;
    return true;
}

static bool readDouble(ImageWalk* w, double* v)
{
    unsigned char b[8];
    if (!take(w, b, 8))
        return false;
    // Reverses the eight bytes of a big-endian image, so that memcpy finds them in little-endian
    // order either way.
    if (w->swap)
        for (int i = 0; i < 4; i++) {
            unsigned char t = b[i];
            b[i] = b[7 - i];
            b[7 - i] = t;
        }
    memcpy(v, b, 8);
    return true;
}

// Charges the budget for what loading would allocate. The budget is never refunded, so it bounds
// the sum over the whole image and not just one value.
static bool spend(ImageWalk* w, int64_t bytes)
{
    if (bytes < 0 || bytes > w->memoryLeft)
        return refuse(w, "the loaded value would take more memory than the image allows");
    w->memoryLeft -= bytes;
    return true;
}

// int32 length, then that many bytes; the text itself is not needed.
static bool skipText(ImageWalk* w, char* keep, size_t keepSize)
{
    int32_t n;
    if (!readInt32(w, &n))
        return false;
    if (n < 0 || n > TEXT_LIMIT)
        return refuse(w, "a text of the image has a bad length");
    if (keep) {
        // A longer text is cut to fit the buffer with its terminator, yet the cursor still moves
        // past all n bytes below.
        size_t kept = (size_t)n < keepSize ? (size_t)n : keepSize - 1;
        // The copy reads ahead of take(), so it needs a bounds check of its own.
        if (kept > w->left)
            return refuse(w, "the image ends inside a record");
        memcpy(keep, w->at, kept);
        keep[kept] = '\0';
    }
    return take(w, nullptr, (size_t)n);
}

// Dimensions as the format writes them: int32 minus the count, then the sizes.
static bool readDims(ImageWalk* w, int64_t* count)
{
    int32_t negated;
    if (!readInt32(w, &negated))
        return false;
    // The format has at least two dimensions, so -2 is the largest value accepted; a matrix of 3
    // by 4 is written as -2, 3, 4.
    if (negated > -2 || negated < -64)
        return refuse(w, "an array of the image has a bad number of dimensions");
    int64_t n = 1;
    bool empty = false;
    for (int32_t i = 0; i < -negated; i++) {
        int32_t d;
        if (!readInt32(w, &d))
            return false;
        if (d < 0)
            return refuse(w, "an array of the image has a negative size");
        if (d == 0)
            empty = true;
        else if (!empty)  // beyond what the image can hold is refused by the caller
            n = n > ((int64_t)w->left + 1) / d ? (int64_t)w->left + 1 : n * d;
    }
    *count = empty ? 0 : n;
    return true;
}

// Element data: a byte naming the stored type, then `count` elements of it.
static bool readStored(ImageWalk* w, int64_t count, int64_t loadedSize)
{
    static const int storedSize[] = { 1, 2, 4, 1, 2, 4, 4, 8, 8, 8 };
    unsigned char type;
    if (!take(w, &type, 1))
        return false;
    if (type >= sizeof storedSize / sizeof storedSize[0])
        return refuse(w, "an array of the image has an unknown element type");
    // Dividing the bytes left keeps the test free of overflow, and once it has passed, the
    // products below are small enough too.
    if (count > (int64_t)w->left / storedSize[type])
        return refuse(w, "an array of the image declares more elements than it holds");
    return spend(w, count * loadedSize) && take(w, nullptr, (size_t)(count * storedSize[type]));
}

// For data stored at the size it has in memory, with no type byte in front.
static bool readRaw(ImageWalk* w, int64_t count, int64_t size)
{
    if (count > (int64_t)w->left / size)
        return refuse(w, "an array of the image declares more elements than it holds");
    return spend(w, count * size) && take(w, nullptr, (size_t)(count * size));
}

// Declared ahead because records and containers call each other: readRecord, readValue,
// readRecords and readRecord again.
static bool readRecord(ImageWalk* w, int depth);

// `count` records, one level further down.
static bool readRecords(ImageWalk* w, int64_t count, int depth)
{
    // The limit is tested before the count, so an empty container uses up a level as well. This
    // test is what bounds the recursion of the walk itself.
    if (depth + 1 > w->depthLeft)
        return refuse(w, "the image nests values too deep");
    if (count > (int64_t)w->left / 10)  // a record takes 10 bytes at least
        return refuse(w, "a container of the image declares more values than it holds");
    for (int64_t i = 0; i < count; i++)
        if (!readRecord(w, depth + 1))
            return false;
    return true;
}

// Reads the column starts, one more than there are columns, then a row index for each nonzero,
// then the values.
static bool readSparse(ImageWalk* w, int64_t valueSize, bool stored)
{
    int32_t negated, rows, columns, nz;
    if (!readInt32(w, &negated) || !readInt32(w, &rows) || !readInt32(w, &columns) || !readInt32(w, &nz))
        return false;
    if (negated != -2 || rows < 0 || columns < 0 || nz < 0)
        return refuse(w, "a sparse array of the image has bad sizes");
    if (!readRaw(w, (int64_t)columns + 1, 4) || !readRaw(w, nz, 4))
        return false;
    // The indices are 4 bytes in the image and were charged at that size; this adds the other
    // half. With 3 columns and 5 nonzeros, 36 bytes are charged twice, which makes 72 for nine
    // indices.
    if (!spend(w, (int64_t)(columns + 1) * 4 + (int64_t)nz * 4))  // the host's 8-byte indices
        return false;
    // A complex value is two stored numbers, so a valueSize of 16 doubles the count.
    return stored ? readStored(w, valueSize == 16 ? 2 * (int64_t)nz : nz, 8) : readRaw(w, nz, valueSize);
}

// A range is stored as base, limit and increment, and loads as all its elements.
static bool readRange(ImageWalk* w)
{
    unsigned char type;
    double base, limit, step;
    if (!take(w, &type, 1) || !readDouble(w, &base) || !readDouble(w, &limit) || !readDouble(w, &step))
        return false;
    // Infinities and NaN are refused before the arithmetic below can use them.
    if (!std::isfinite(base) || !std::isfinite(limit) || !std::isfinite(step))
        return refuse(w, "a range of the image is not finite");
    // Base 1, limit 10 and increment 3 give floor(9 / 3) + 1 = 4 elements, or 32 bytes. A zero
    // increment, or one pointing away from the limit, gives an empty range.
    double n = step == 0 || (limit - base) / step < 0 ? 0 : std::floor((limit - base) / step) + 1;
    // The comparison is made in double and negated, so an infinite count from an overflowing
    // difference is refused too, and the cast below gets only values that fit. Spending -1 always
    // fails and supplies the usual reason.
    if (!(n <= (double)w->memoryLeft / 8))
        return spend(w, -1);
    return spend(w, (int64_t)n * 8);
}

// The name text tells the two kinds apart: "@<anonymous> 2" announces two captured variables, and
// "@<anonymous>" alone announces none.
static bool readFunctionHandle(ImageWalk* w, int depth)
{
    char name[64];
    if (!skipText(w, name, sizeof name))
        return false;
    static const char anonymous[] = "@<anonymous>";
    if (strncmp(name, anonymous, sizeof anonymous - 1) != 0)
        return true;  // a named function: its name (and file) is all there is
    long captured = 0;
    const char* count = name + sizeof anonymous - 1;
    if (*count == ' ') {
        char* end;
        captured = strtol(count + 1, &end, 10);
        // Refuses a missing number, trailing characters and a negative count. A huge count passes
        // here and is refused by readRecords, which compares it with the bytes left.
        if (end == count + 1 || *end || captured < 0)
            return refuse(w, "an anonymous function of the image has a bad variable count");
    } else if (*count) {
        return refuse(w, "an anonymous function of the image has a bad name");
    }
    // The function text comes before the captured variables, which count as one level deeper.
    return skipText(w, nullptr, 0) && readRecords(w, captured, depth);
}

enum DataKind {
    STORED_SCALAR, STORED_MATRIX, RAW_SCALAR, RAW_MATRIX, TEXT_MATRIX,
    CELL, STRUCT_ARRAY, SCALAR_STRUCT, SPARSE_STORED, SPARSE_RAW, RANGE, HANDLE, ONE_RECORD
};

// The types a value of the packer's images can hold. `parts`: values per
// element (2 for complex); `size`: bytes per part, loaded (raw: also stored).
struct ImageType {
    const char* name;
    DataKind kind;
    int parts;
    int size;
};

// This is the list of what is accepted: a type name without a row here is refused. A new row can
// reuse a kind, while a new kind also needs its case in readValue.
static const ImageType imageTypes[] = {
    { "scalar", STORED_SCALAR, 1, 8 },        { "complex scalar", STORED_SCALAR, 2, 8 },
    { "matrix", STORED_MATRIX, 1, 8 },        { "complex matrix", STORED_MATRIX, 2, 8 },
    { "float scalar", STORED_SCALAR, 1, 4 },  { "float complex scalar", STORED_SCALAR, 2, 4 },
    { "float matrix", STORED_MATRIX, 1, 4 },  { "float complex matrix", STORED_MATRIX, 2, 4 },
    { "bool", RAW_SCALAR, 1, 1 },             { "bool matrix", RAW_MATRIX, 1, 1 },
    { "string", TEXT_MATRIX, 1, 1 },          { "sq_string", TEXT_MATRIX, 1, 1 },
    { "int8 scalar", RAW_SCALAR, 1, 1 },      { "int8 matrix", RAW_MATRIX, 1, 1 },
    { "uint8 scalar", RAW_SCALAR, 1, 1 },     { "uint8 matrix", RAW_MATRIX, 1, 1 },
    { "int16 scalar", RAW_SCALAR, 1, 2 },     { "int16 matrix", RAW_MATRIX, 1, 2 },
    { "uint16 scalar", RAW_SCALAR, 1, 2 },    { "uint16 matrix", RAW_MATRIX, 1, 2 },
    { "int32 scalar", RAW_SCALAR, 1, 4 },     { "int32 matrix", RAW_MATRIX, 1, 4 },
    { "uint32 scalar", RAW_SCALAR, 1, 4 },    { "uint32 matrix", RAW_MATRIX, 1, 4 },
    { "int64 scalar", RAW_SCALAR, 1, 8 },     { "int64 matrix", RAW_MATRIX, 1, 8 },
    { "uint64 scalar", RAW_SCALAR, 1, 8 },    { "uint64 matrix", RAW_MATRIX, 1, 8 },
    { "cell", CELL, 1, 0 },                   { "struct", STRUCT_ARRAY, 1, 0 },
    { "scalar struct", SCALAR_STRUCT, 1, 0 }, { "sparse matrix", SPARSE_STORED, 1, 8 },
    { "sparse complex matrix", SPARSE_STORED, 2, 8 }, { "sparse bool matrix", SPARSE_RAW, 1, 1 },
    { "range", RANGE, 1, 8 },                 { "double_range", RANGE, 1, 8 },
    { "function handle", HANDLE, 1, 0 },      { "lazy_index", ONE_RECORD, 1, 0 },
};

static bool readValue(ImageWalk* w, const ImageType* t, int depth)
{
    int64_t count = 1;
    int32_t fields;
    switch (t->kind) {
    case STORED_SCALAR:
        return readStored(w, t->parts, t->size);
    case STORED_MATRIX:
        // readDims returns the exact count or one just above the bytes left, so multiplying by the
        // parts can't overflow and an oversized array is still refused.
        return readDims(w, &count) && readStored(w, count * t->parts, t->size);
    case RAW_SCALAR:
        return readRaw(w, 1, t->size);
    case RAW_MATRIX:
    case TEXT_MATRIX:
        return readDims(w, &count) && readRaw(w, count, t->size);
    case CELL:
        // Each element is charged 8 bytes for its place in the cell, on top of what its own record
        // costs.
        return readDims(w, &count) && spend(w, count * 8) && readRecords(w, count, depth);
    case STRUCT_ARRAY:
        if (!readDims(w, &count) || !readInt32(w, &fields))
            return false;
        if (fields < 0)
            return refuse(w, "a structure of the image has a bad field count");
        // The walk expects one record per field here, not one per element.
        return readRecords(w, fields, depth);
    case SCALAR_STRUCT:
        if (!readInt32(w, &fields))
            return false;
        if (fields < 0)
            return refuse(w, "a structure of the image has a bad field count");
        return readRecords(w, fields, depth);
    case SPARSE_STORED:
        return readSparse(w, 8 * t->parts, true);
    case SPARSE_RAW:
        return readSparse(w, t->size, false);
    case RANGE:
        return readRange(w);
    case HANDLE:
        return readFunctionHandle(w, depth);
    case ONE_RECORD:
        return readRecords(w, 1, depth);
    }
    return refuse(w, "the image holds a value of a type this gateway does not load");
}

static bool readRecord(ImageWalk* w, int depth)
{
    unsigned char global, marker;
    if (!skipText(w, nullptr, 0) || !skipText(w, nullptr, 0) || !take(w, &global, 1) || !take(w, &marker, 1))
        return false;
    if (marker != 255)
        return refuse(w, "the image holds a record of an old format");
    int32_t n;
    if (!readInt32(w, &n))
        return false;
    // The length is checked against the buffer and the bytes left, which is why the result of the
    // take() below needs no test.
    if (n < 1 || n > TYPE_NAME_LIMIT || (size_t)n > w->left)
        return refuse(w, "the image holds a bad type name");
    char name[TYPE_NAME_LIMIT + 1];
    take(w, name, (size_t)n);
    name[n] = '\0';
    // Charged for every record, so that many tiny values can't slip under the memory limit.
    if (!spend(w, RECORD_COST))
        return false;
    for (const ImageType& t : imageTypes)
        if (strcmp(t.name, name) == 0)
            return readValue(w, &t, depth);
    return refuse(w, "the image holds a value of a type this gateway does not load");
}

const char* checkImage(const unsigned char* image, size_t size, int depthLeft, int64_t memoryLimit)
{
    static const char little[] = "Octave-1-L", big[] = "Octave-1-B";
    const size_t magic = sizeof little - 1;
    // The image must hold the ten magic characters and the float-format byte after them, which is
    // skipped without being examined.
    if (size < magic + 1 || (memcmp(image, little, magic) != 0 && memcmp(image, big, magic) != 0))
        return "not an image in the host's binary format";
    ImageWalk w = { image + magic + 1, size - magic - 1, image[magic - 1] == 'B', depthLeft, memoryLimit, nullptr };
    char name[4];
    // The one variable, "t".
    const unsigned char* record = w.at;
    size_t recordLeft = w.left;
    // The name is read once on its own, because readRecord skips names without looking at them.
    // Four bytes are enough: a longer name is cut to three characters.
    if (!skipText(&w, name, sizeof name))
        return w.why;
    if (strcmp(name, "t") != 0)
        return "the image does not hold the variable t";
    // Goes back to the start of the record, since readRecord expects to read the name itself.
    w.at = record;
    w.left = recordLeft;
    if (!readRecord(&w, 0))
        return w.why;
    // Leftover bytes would be further records that the walk has not checked.
    if (w.left != 0)
        return "the image holds more than one variable";
    return nullptr;
}
