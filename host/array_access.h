// How the packer reads host arrays and the unpacker makes them, as tables of
// functions over opaque nodes. The published table's nodes are mxArrays.
// Where the host layer has tables of its own, their nodes are the
// interpreter's own values: a cell or structure is then read and made
// without the mxArray (and its tracked blocks) that the published calls
// make for every element, which is most of what a message of many small
// elements costs. What the host's tables do not read or make themselves goes
// through the published table, so both give the same bytes and the same
// arrays. This header names no mxArray: the host layer's files see another
// declaration of it.
#pragma once
#include <cstddef>
#include <cstdint>

enum { READ_PUBLISHED = -2 };  // a class id: read this node through the published table

struct ArrayReader {
    // The class id of the wire format, or READ_PUBLISHED.
    int (*classId)(const void* node);
    size_t (*elements)(const void* node);
    int (*ndim)(const void* node);
    void (*dims)(const void* node, int64_t* words);
    // A cell or structure opened for reading its field names and elements,
    // element k being element k / fieldCount's field k % fieldCount (a cell
    // has one field); each element stays valid until `close`. Null: no memory.
    void* (*open)(const void* node);
    int (*fieldCount)(void* opened);
    const char* (*fieldName)(void* opened, int j);
    const void* (*element)(void* opened, size_t k);  // null: nothing there
    void (*close)(void* opened);
    // The element data of a full real array (chars as the host stores them).
    const void* (*data)(const void* node);
    // Keeps `data` of `node` unchanged and in place until released
    // (hostReleaseData); null when it cannot.
    void* (*hold)(const void* node, const void* data);
    // The node as an mxArray for the published table, and its release.
    const void* (*published)(const void* node);
    void (*release)(const void* array);
};

struct ArrayMaker {
    // A full real array of a numeric class, logical or char, whose elements
    // (at *data) the caller then writes, every one.
    void* (*full)(int ndim, const int64_t* dims, int classId, bool nested, void** data);
    void* (*cell)(int ndim, const int64_t* dims);
    void* (*structure)(int ndim, const int64_t* dims, int nfields, const char** names);
    // Element k of a container (numbered as for ArrayReader) becomes `node`,
    // which the container owns from then on; a null node leaves the empty
    // double every element starts as.
    void (*place)(void* container, size_t k, void* node);
    // A container whose elements are placed, as a node.
    void* (*finish)(void* container);
    // An mxArray made and filled through the published calls, as a node.
    void* (*adopt)(void* array);
    void (*drop)(void* node);
    void (*discard)(void* container);  // one not finished
    // The node as the call's result, an mxArray; null when it cannot be handed over.
    void* (*result)(void* node);
};


extern const ArrayReader publishedReader;
extern const ArrayMaker publishedMaker;

// The host's own tables, null where it has none (or they would not pay):
// the reader and the node of a top-level array `array` (an mxArray), to be
// ended with hostEndRead; the maker for a top-level container of `elements`
// elements and fields.
extern "C" const ArrayReader* hostOwnReader(const void* array, void** node);
extern "C" void hostEndRead(void* node);
extern "C" const ArrayMaker* hostOwnMaker(int64_t elements);
