// Host layer for GNU Octave 7: the packer's reader and the unpacker's maker
// over the interpreter's own values.
//
// Through the published calls, every element of a cell or structure costs
// an mxArray (made when the interpreter converts the argument, or by the
// unpacker), blocks the call tracks for its dims and data, and their release
// one by one when the call ends: most of the time a message of many small
// elements takes. Here a container's elements are read where they are, and
// a received container is filled with values, then handed over once.
// Full real arrays of a numeric class, logical or char, cells and
// structures are read and made here; everything else (sparse, complex,
// ranges, function handles, objects) goes through the published calls, as
// one mxArray for that element alone.
#ifdef VEXA_PUBLISHED_MEX

#include "host/array_access.h"

const ArrayReader* hostOwnReader(const void*, void**) { return nullptr; }
void hostEndRead(void*) {}
const ArrayMaker* hostOwnMaker(int64_t) { return nullptr; }

#else

#include "host/host_octave.h"
#include "mexproto.h"
#include "Cell.h"
#include "oct-map.h"
#include "str-vec.h"
#include "host/array_access.h"
#include <cstring>
#include <vector>

// Below this many elements and fields the published calls cost less than
// handing the container over through the interpreter.
enum { OWN_LEAST_ELEMENTS = 32 };

static const octave_value& value(const void* node) { return *(const octave_value*)node; }

// The wire's class ids of the interpreter's types read here.
struct OwnType {
    builtin_type_t type;
    int classId;
};

static const OwnType ownTypes[] = {
    { btyp_double, mxDOUBLE_CLASS }, { btyp_float, mxSINGLE_CLASS },
    { btyp_int8, mxINT8_CLASS },     { btyp_uint8, mxUINT8_CLASS },
    { btyp_int16, mxINT16_CLASS },   { btyp_uint16, mxUINT16_CLASS },
    { btyp_int32, mxINT32_CLASS },   { btyp_uint32, mxUINT32_CLASS },
    { btyp_int64, mxINT64_CLASS },   { btyp_uint64, mxUINT64_CLASS },
    { btyp_bool, mxLOGICAL_CLASS },  { btyp_char, mxCHAR_CLASS },
    { btyp_struct, mxSTRUCT_CLASS }, { btyp_cell, mxCELL_CLASS },
};

static int readClassId(const void* node)
{
    const octave_value& v = value(node);
    builtin_type_t type = v.builtin_type();
    for (const OwnType& t : ownTypes) {
        if (t.type != type)
            continue;
        if (t.classId == mxSTRUCT_CLASS || t.classId == mxCELL_CLASS)
            return t.classId;
        // Only data stored as the array itself: not a range, a diagonal or a sparse matrix.
        return v.issparse() || v.iscomplex() || !v.mex_get_data() ? READ_PUBLISHED : t.classId;
    }
    return READ_PUBLISHED;
}

static size_t readElements(const void* node) { return (size_t)value(node).numel(); }
static int readNdim(const void* node) { return value(node).ndims(); }

static void readDims(const void* node, int64_t* words)
{
    // The interpreter's dims come back as a copy, made anew each time: a
    // scalar, most elements of a cell, is told by its count alone.
    const octave_value& v = value(node);
    if (v.numel() == 1 && v.ndims() == 2) {
        words[0] = words[1] = 1;
        return;
    }
    dim_vector dv = v.dims();
    for (int i = 0; i < dv.ndims(); i++)
        words[i] = dv(i);
}

// An opened cell or structure: its own copy of the container, which shares
// the elements' storage, so their addresses hold until it is closed.
struct Opened {
    bool isStruct;
    int fields;
    Cell cell;
    octave_map map;
    string_vector keys;
};

static void* openContainer(const void* node)
{
    const octave_value& v = value(node);
    Opened* o = new (std::nothrow) Opened;
    if (!o)
        return nullptr;
    o->isStruct = v.isstruct();
    if (o->isStruct) {
        o->map = v.map_value();
        o->keys = o->map.keys();
        o->fields = (int)o->keys.numel();
    } else {
        o->cell = v.cell_value();
        o->fields = 1;
    }
    return o;
}

static int fieldCount(void* opened) { return ((Opened*)opened)->fields; }

static const char* fieldName(void* opened, int j)
{
    // The const accessors return copies: a reference into the opened keys.
    return ((Opened*)opened)->keys.xelem(j).c_str();
}

static const void* element(void* opened, size_t k)
{
    const Opened* o = (Opened*)opened;
    if (!o->isStruct)
        return &o->cell.xelem((octave_idx_type)k);
    return &o->map.contents((octave_idx_type)(k % o->fields)).xelem((octave_idx_type)(k / o->fields));
}

static void closeContainer(void* opened) { delete (Opened*)opened; }

static const void* readData(const void* node) { return value(node).mex_get_data(); }

// Only a value whose own storage is `data` is held.
static void* holdData(const void* node, const void* data)
{
    const octave_value& v = value(node);
    return v.mex_get_data() == data ? new octave_value(v) : nullptr;
}

static const void* asPublished(const void* node)
{
    return new (std::nothrow) mxArray(INTERLEAVED, value(node));
}

static void releasePublished(const void* array) { delete (const mxArray*)array; }

static const ArrayReader ownReader = {
    readClassId, readElements, readNdim, readDims, openContainer, fieldCount, fieldName,
    element, closeContainer, readData, holdData, asPublished, releasePublished,
};

// Only a container is read here: an array alone costs no more through the published calls.
const ArrayReader* hostOwnReader(const void* array, void** node)
{
    const mxArray* a = (const mxArray*)array;
    if (!a->is_octave_value())
        return nullptr;
    octave_value v = a->as_octave_value();
    if (v.builtin_type() != btyp_struct && v.builtin_type() != btyp_cell)
        return nullptr;
    *node = new octave_value(v);
    return &ownReader;
}

void hostEndRead(void* node)
{
    delete (octave_value*)node;
}

// Nothing is read into an empty array's data; the library is still given somewhere to put it.
static char noElements;

// A node is an octave_value of its own, made for each element and dropped
// once the element is placed: a few are kept for the next elements, since
// the allocator's round trip costs as much as the rest of a small element.
enum { SPARE_NODES = 16 };
static octave_value* spareNodes[SPARE_NODES];
static int spareCount;

static octave_value* newNode(void)
{
    return spareCount > 0 ? spareNodes[--spareCount] : new octave_value();
}

// A node whose value was moved out holds nothing (not even the shared
// undefined value, whose count every reset would touch): it is kept as it is.
static void spareEmptied(octave_value* node)
{
    if (spareCount == SPARE_NODES)
        delete node;
    else
        spareNodes[spareCount++] = node;
}

static void freeNode(octave_value* node)
{
    *node = octave_value();
    spareEmptied(node);
}

// A small value equal to the one before it in its field (a field every
// element of a structure array shares, as struct() makes it) is that value,
// shared as the sender's was: the new one is kept, to be filled again for
// the next element of its class and dims, and nothing is made or freed.
enum { SHARED_MOST_BYTES = 64, SHARED_CLASSES = 32 };

// A small array: its class, columns (it has one row) and where its bytes are.
struct SmallValue {
    int classId;
    int64_t columns;
    size_t bytes;
    const void* data;
};
static octave_value* lastSmallNode;  // the small array last made, until it is placed
static SmallValue lastSmall;
// One filled-again value per class, with its dims: 1-by-n, n small.
static octave_value* keptSmall[SHARED_CLASSES];
static int64_t keptColumns[SHARED_CLASSES];

static bool isSmall(int ndim, const int64_t* dims, const OwnClass* own, size_t* bytes)
{
    if (ndim != 2 || dims[0] != 1 || own->classId >= SHARED_CLASSES)
        return false;
    *bytes = (size_t)dims[1] * own->elementBytes;
    return *bytes <= SHARED_MOST_BYTES;
}

static void* makeFull(int ndim, const int64_t* dims, int classId, bool, void** data)
{
    const OwnClass* own = hostOwnClass(classId);
    if (!own)
        return nullptr;
    size_t bytes = 0;
    bool small = isSmall(ndim, dims, own, &bytes);
    octave_value* v = nullptr;
    if (small && keptSmall[classId] && keptColumns[classId] == dims[1]) {
        v = keptSmall[classId];
        keptSmall[classId] = nullptr;
    } else {
        v = newNode();
        *v = hostMakeOwn(own, ndim, dims);
    }
    // A 1-by-1 array is made as a scalar value: its data is in that value.
    *data = const_cast<void*>(v->mex_get_data());
    if (!*data && v->numel() == 0)
        *data = &noElements;
    if (!*data) {
        freeNode(v);
        return nullptr;
    }
    lastSmallNode = small ? v : nullptr;
    if (small)
        lastSmall = { classId, dims[1], bytes, *data };
    return v;
}

// A container being filled: one cell per field (a cell array has one), and
// where each one's elements are.
struct Filling {
    bool isStruct;
    int fields;
    dim_vector dv;
    string_vector keys;
    std::vector<Cell> parts;
    std::vector<octave_value*> slots;
    // Each field's element before, when it was small (class -1 else).
    std::vector<SmallValue> before;
    // Where element `next` goes: they come in order, and a division each
    // would cost as much as placing one.
    size_t next, field, index;
};

static Filling* newFilling(bool isStruct, int ndim, const int64_t* dims, int fields)
{
    Filling* f = new Filling;
    f->isStruct = isStruct;
    f->fields = fields;
    f->next = f->field = f->index = 0;
    f->dv = hostDimVector(ndim, dims);
    // Every slot is written by place, so the cells are not filled with [] first.
    for (int j = 0; j < fields; j++) {
        f->parts.push_back(Cell(Array<octave_value>(f->dv)));
        f->slots.push_back(f->parts.back().fortran_vec());
    }
    f->before.assign(fields, SmallValue{ -1, 0, 0, nullptr });
    return f;
}

static void* makeCell(int ndim, const int64_t* dims)
{
    return newFilling(false, ndim, dims, 1);
}

static void* makeStructure(int ndim, const int64_t* dims, int nfields, const char** names)
{
    Filling* f = newFilling(true, ndim, dims, nfields);
    f->keys = string_vector(names, nfields);
    return f;
}

// A small value shared with the element before: kept, to be filled again.
static void keepForNext(octave_value* v, const SmallValue& small)
{
    if (keptSmall[small.classId])
        freeNode(keptSmall[small.classId]);
    keptSmall[small.classId] = v;
    keptColumns[small.classId] = small.columns;
}

// Most small elements are one double: compared as one word.
static bool sameBytes(const void* a, const void* b, size_t bytes)
{
    if (bytes == 8) {
        uint64_t x, y;
        memcpy(&x, a, 8);
        memcpy(&y, b, 8);
        return x == y;
    }
    return memcmp(a, b, bytes) == 0;
}

static void place(void* container, size_t k, void* node)
{
    Filling* f = (Filling*)container;
    if (k != f->next) {
        f->field = k % f->fields;
        f->index = k / f->fields;
        // Out of order: no element before to compare with.
        f->before.assign(f->fields, SmallValue{ -1, 0, 0, nullptr });
    }
    size_t field = f->field, index = f->index;
    octave_value* column = f->slots[field];
    SmallValue& before = f->before[field];
    f->next = k + 1;
    if (++f->field == (size_t)f->fields) {
        f->field = 0;
        f->index++;
    }
    if (!node) {                        // an element of no class: [], as the published calls make it
        column[index] = Matrix();
        before.classId = -1;
        return;
    }
    octave_value* v = (octave_value*)node;
    bool small = v == lastSmallNode;
    lastSmallNode = nullptr;
    if (small && before.classId == lastSmall.classId && before.columns == lastSmall.columns
        && sameBytes(before.data, lastSmall.data, lastSmall.bytes)) {
        column[index] = column[index - 1];
        keepForNext(v, lastSmall);
        return;
    }
    column[index] = std::move(*v);     // its data stays where it is
    spareEmptied(v);
    before = small ? lastSmall : SmallValue{ -1, 0, 0, nullptr };
}

static void* finish(void* container)
{
    Filling* f = (Filling*)container;
    octave_value* v;
    if (f->isStruct) {
        octave_map map(f->dv);
        for (int j = 0; j < f->fields; j++)
            map.assign(f->keys(j), f->parts[j]);
        v = new octave_value(map);
    } else {
        v = new octave_value(f->parts[0]);
    }
    delete f;
    return v;
}

static void* adopt(void* array)
{
    mxArray* a = (mxArray*)array;
    octave_value* v = new octave_value(a->as_octave_value());
    mxDestroyArray(a);
    return v;
}

// A node freed unplaced is no longer the small array last made: its memory may be made anew.
static void drop(void* node)
{
    if (node == lastSmallNode)
        lastSmallNode = nullptr;
    freeNode((octave_value*)node);
}
static void discard(void* container) { delete (Filling*)container; }

// Handed over through the interpreter; while a signal waits, as a copy the
// call owns instead (the interpreter cannot be called then).
static void* result(void* node)
{
    mxArray wrapper(INTERLEAVED, value(node));
    if (node == lastSmallNode)
        lastSmallNode = nullptr;
    delete (octave_value*)node;
    return hostCanCallInterpreter() ? hostListed(&wrapper) : mxDuplicateArray(&wrapper);
}

static const ArrayMaker ownMaker = {
    makeFull, makeCell, makeStructure, place, finish, adopt, drop, discard, result,
};

const ArrayMaker* hostOwnMaker(int64_t elements)
{
    return elements >= OWN_LEAST_ELEMENTS && hostCanCallInterpreter() ? &ownMaker : nullptr;
}

#endif
