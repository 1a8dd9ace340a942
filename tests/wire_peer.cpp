// A peer of the transport tests that speaks the array block format with the
// library's typed calls alone, the way a program that is not vexa would.
//   tag 30: reads one array block and answers (tag 31) with a trace of its
//           items, "name=a long=1 class=6 file=0 complex=0 ndim=2 dims=1,2
//           sparse=0 pr=1,2", nested blocks in brackets
//   tag 32: answers (tag 33) with blocks it builds with 4-byte sizes (LongType 0)
//   tag 34: answers (tag 35) with the hostile message of the case number it
//           receives (an int; see hostile() below)
//   tag 99: leaves
#include <pvm3.h>
#include <zlib.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

enum { TAG_DUMP = 30, TAG_TRACE = 31, TAG_BUILD = 32, TAG_BUILT = 33, TAG_HOSTILE = 34, TAG_HOSTILE_SENT = 35,
       TAG_STOP = 99 };

static int upkInt()
{
    int v = 0;
    pvm_upkint(&v, 1, 1);
    return v;
}

template <typename T>
static std::string joined(const std::vector<T>& values)
{
    std::string s;
    for (size_t i = 0; i < values.size(); i++) {
        if (i)
            s += ",";
        s += std::to_string(values[i]);
    }
    return s;
}

// Doubles print as integers when they are (the test arrays hold small integers).
static std::string joinedDoubles(const std::vector<double>& values)
{
    std::string s;
    char buf[64];
    for (size_t i = 0; i < values.size(); i++) {
        snprintf(buf, sizeof buf, "%s%g", i ? "," : "", values[i]);
        s += buf;
    }
    return s;
}

static std::vector<long long> sizes(int longType, int count)
{
    std::vector<long long> out(count);
    if (longType == 0) {
        std::vector<int> v(count);
        pvm_upkint(v.data(), count, 1);
        for (int i = 0; i < count; i++)
            out[i] = v[i];
    } else {
        pvm_upkdouble((double*)out.data(), count, 1);
    }
    return out;
}

// One item of element data, by class, as the format's element table gives it.
static std::string elements(int classId, int count)
{
    switch (classId) {
    case 3: case 8: case 9: {
        std::vector<unsigned char> v(count);
        pvm_upkbyte((char*)v.data(), count, 1);
        std::vector<int> w(v.begin(), v.end());
        return joined(w);
    }
    case 4: case 11: {
        std::vector<unsigned short> v(count);
        pvm_upkushort(v.data(), count, 1);
        return joined(v);
    }
    case 6: {
        std::vector<double> v(count);
        pvm_upkdouble(v.data(), count, 1);
        return joinedDoubles(v);
    }
    case 7: {
        std::vector<float> v(count);
        pvm_upkfloat(v.data(), count, 1);
        return joinedDoubles(std::vector<double>(v.begin(), v.end()));
    }
    case 10: {
        std::vector<short> v(count);
        pvm_upkshort(v.data(), count, 1);
        return joined(v);
    }
    case 12: {
        std::vector<int> v(count);
        pvm_upkint(v.data(), count, 1);
        return joined(v);
    }
    case 13: {
        std::vector<unsigned> v(count);
        pvm_upkuint(v.data(), count, 1);
        return joined(v);
    }
    case 14: case 15: {
        std::vector<long long> v(count);
        pvm_upkdouble((double*)v.data(), count, 1);
        return joined(v);
    }
    default:
        return "";
    }
}

static std::string block()
{
    std::string t;
    int nameLength = upkInt();
    std::vector<char> name(nameLength + 1, 0);
    pvm_upkbyte(name.data(), nameLength, 1);
    int longType = upkInt();
    int classId = upkInt();
    t += "name=" + std::string(name.data()) + " long=" + std::to_string(longType) + " class=" + std::to_string(classId);
    if (classId == -1)
        return t;
    int fileFlag = upkInt();
    t += " file=" + std::to_string(fileFlag);
    if (fileFlag) {
        int size = upkInt(), blockSize = upkInt(), count = upkInt();
        std::vector<char> bytes(blockSize > 0 ? blockSize : 1);
        for (int k = 1; k <= count; k++)
            pvm_upkbyte(bytes.data(), k < count ? blockSize : size - (count - 1) * blockSize, 1);
        return t + " size=" + std::to_string(size) + " blocksize=" + std::to_string(blockSize) +
               " blocks=" + std::to_string(count);
    }
    int complexFlag = 0;
    if (classId != 1 && classId != 2) {
        complexFlag = upkInt();
        t += " complex=" + std::to_string(complexFlag);
    }
    int ndim = upkInt();
    std::vector<long long> dims = sizes(longType, ndim);
    t += " ndim=" + std::to_string(ndim) + " dims=" + joined(dims);
    int sparse = upkInt();
    t += " sparse=" + std::to_string(sparse);
    int nzmax = 0, nfields = 0;
    if (sparse == 1) {
        nzmax = upkInt();
        t += " nzmax=" + std::to_string(nzmax);
    }
    if (classId == 2) {
        nfields = upkInt();
        t += " nfields=" + std::to_string(nfields) + " fields=";
        for (int j = 0; j < nfields; j++) {
            char field[65] = { 0 };
            pvm_upkstr(field);
            t += std::string(j ? "," : "") + field;
        }
    }
    long long n = 1;
    for (long long d : dims)
        n *= d;
    if (classId == 1 || classId == 2) {
        long long blocks = n * (classId == 2 ? nfields : 1);
        for (long long k = 0; k < blocks; k++)
            t += " [" + block() + "]";
        return t;
    }
    int count = (int)n;
    if (sparse == 1) {
        t += " ir=" + joined(sizes(longType, nzmax));
        t += " jc=" + joined(sizes(longType, (int)dims[1] + 1));
        count = nzmax;
    }
    t += " pr=" + elements(classId, count);
    if (complexFlag && classId >= 6)
        t += " pi=" + elements(classId, count);
    return t;
}

static void pkInt(int v) { pvm_pkint(&v, 1, 1); }

static void head(const char* name, int classId, int complexFlag, std::vector<int> dims, int sparse)
{
    pkInt((int)strlen(name) + 1);
    pvm_pkbyte((char*)name, (int)strlen(name) + 1, 1);
    pkInt(0);  // LongType 0: 4-byte sizes and indices
    pkInt(classId);
    pkInt(0);
    if (classId != 1 && classId != 2)
        pkInt(complexFlag);
    pkInt((int)dims.size());
    pvm_pkint(dims.data(), (int)dims.size(), 1);
    pkInt(sparse);
}

static void doubleBlock(const char* name, double v);

// A 1-by-n cell whose odd elements are unset, as a MATLAB program leaves
// them (class -1, nothing after it), and whose even ones hold k.
static void sparseCell(const char* name, int n)
{
    head(name, 1, 0, { 1, n }, 0);
    for (int k = 1; k <= n; k++) {
        if (k % 2) {
            pkInt(1);
            pvm_pkbyte((char*)"", 1, 1);
            pkInt(0);
            pkInt(-1);
        } else {
            doubleBlock("", k);
        }
    }
}

// [1 3; 2 4] as "x", sparse([1 0; 0 2]) as "s", {int8(-3)} as "c", and
// 1-by-2 and 1-by-40 cells with unset elements as "u" and "v".
static void build()
{
    pvm_initsend(PvmDataDefault);
    head("x", 6, 0, { 2, 2 }, 0);
    double x[4] = { 1, 2, 3, 4 };
    pvm_pkdouble(x, 4, 1);
    head("s", 6, 0, { 2, 2 }, 1);
    pkInt(2);
    int ir[2] = { 0, 1 }, jc[3] = { 0, 1, 2 };
    pvm_pkint(ir, 2, 1);
    pvm_pkint(jc, 3, 1);
    double pr[2] = { 1, 2 };
    pvm_pkdouble(pr, 2, 1);
    head("c", 1, 0, { 1, 1 }, 0);
    head("", 8, 0, { 1, 1 }, 0);
    char v = -3;
    pvm_pkbyte(&v, 1, 1);
    sparseCell("u", 2);
    sparseCell("v", 40);
}

// Object images in the host's binary format, made by hand.
static void put32(std::string& out, int32_t v)
{
    out.append((const char*)&v, 4);
}

static void putText(std::string& out, const std::string& text)
{
    put32(out, (int32_t)text.size());
    out += text;
}

static void putRecord(std::string& out, const std::string& name, const std::string& type)
{
    putText(out, name);
    putText(out, "");
    out += '\0';
    out += '\xff';
    putText(out, type);
}

static void putDims(std::string& out, std::vector<int32_t> dims)
{
    put32(out, -(int32_t)dims.size());
    for (int32_t d : dims)
        put32(out, d);
}

static void putDouble(std::string& out, double v)
{
    out += '\x07';  // stored as double
    out.append((const char*)&v, 8);
}

static std::string binaryImage(const std::string& records)
{
    return std::string("Octave-1-L\0", 11) + records;
}

static std::string gzipped(const std::string& raw)
{
    z_stream z;
    memset(&z, 0, sizeof z);
    deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, raw.size()) + 64, '\0');
    z.next_in = (Bytef*)raw.data();
    z.avail_in = (uInt)raw.size();
    z.next_out = (Bytef*)&out[0];
    z.avail_out = (uInt)out.size();
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

static void nameAndLong(const char* name, int longType)
{
    pkInt((int)strlen(name) + 1);
    pvm_pkbyte((char*)name, (int)strlen(name) + 1, 1);
    pkInt(longType);
}

static void imageBlock(const char* name, const std::string& image)
{
    nameAndLong(name, 1);
    pkInt(16);
    pkInt(1);
    int size = (int)image.size(), blockSize = 16384, count = (size + blockSize - 1) / blockSize;
    pkInt(size);
    pkInt(blockSize);
    pkInt(count);
    for (int k = 0; k < count; k++) {
        int length = k + 1 < count ? blockSize : size - k * blockSize;
        pvm_pkbyte((char*)image.data() + (size_t)k * blockSize, length, 1);
    }
}

static void doubleBlock(const char* name, double v)
{
    head(name, 6, 0, { 1, 1 }, 0);
    pvm_pkdouble(&v, 1, 1);
}

// A sparse 3-by-3 whose one row index is -1.
static void badSparse(const char* name)
{
    head(name, 6, 0, { 3, 3 }, 1);
    pkInt(1);
    int ir[1] = { -1 }, jc[4] = { 0, 1, 1, 1 };
    pvm_pkint(ir, 1, 1);
    pvm_pkint(jc, 4, 1);
    double pr = 5;
    pvm_pkdouble(&pr, 1, 1);
}

// The hostile messages, by case number:
//   1 a sparse 3-by-3 whose one row index is -1
//   2 an all-zero sparse 3-by-3 of capacity 0, then the double 7 as "x"
//   3 an image of a cell nested 20000 deep
//   4 an image that loads as the double 5, then the double 7 as "x"
//   5 an image declaring a 100000-by-100000 cell
//   6 a compressed image in the host's text format
//   7 an image of the range 1:300000000
//   8 20000 image blocks, each of a 1-by-1 cell
//   9 a 1-by-40 cell of doubles whose 20th element is case 1's sparse
//  10 a 1-by-20 struct: a = 1..20, b = 'x' but in element 7 an image of the double 5
//  11 a 1-by-40000 logical whose first three bytes are 2, 255 and 7, the rest 0
//  12 a 1-by-40 cell of 1-by-4 logicals with the bytes 2 255 7 0, then a
//     struct whose field l is that logical
//  13 a 3-by-3 sparse logical holding the bytes 2, 255 and 7
//  14 cells nested 200 deep, each announcing 600000 elements, in 8 MB
//  15 a double with 100000 dims, the first 0 and every other 2^31 - 1, then one
//     with 100000 dims, the first 0 and every other 1
//  16 a 3-by-3 sparse double storing 5, 0, 6 and a complex one storing 0 and 1+2i
//  17 case 11's logical sent in place (every item from storage that outlives the send)
// Case numbers from 100 on are the same messages in the raw encoding.
static char logicalBytes[40000];
static std::vector<double> padding;

static void logicalBlock(const char* name, int count, const char* bytes)
{
    head(name, 3, 0, { 1, count }, 0);
    pvm_pkbyte((char*)bytes, count, 1);
}

static void hostile(int which)
{
    pvm_initsend(which >= 100 ? PvmDataRaw : which == 17 ? PvmDataInPlace : PvmDataDefault);
    which %= 100;
    std::string body;
    static const char trueBytes[4] = { 2, (char)255, 7, 0 };
    switch (which) {
    case 1:
        badSparse("p");
        break;
    case 2: {
        head("z", 6, 0, { 3, 3 }, 1);
        pkInt(0);
        int jc[4] = { 0, 0, 0, 0 };
        pvm_pkint(jc, 4, 1);
        doubleBlock("x", 7);
        break;
    }
    case 3: {
        putRecord(body, "t", "cell");
        putDims(body, { 1, 1 });
        for (int k = 0; k < 20000; k++) {
            putRecord(body, "<cell-element>", "cell");
            putDims(body, { 1, 1 });
        }
        putRecord(body, "<cell-element>", "scalar");
        putDouble(body, 1);
        imageBlock("deep", gzipped(binaryImage(body)));
        break;
    }
    case 4:
        putRecord(body, "t", "scalar");
        putDouble(body, 5);
        imageBlock("h", gzipped(binaryImage(body)));
        doubleBlock("x", 7);
        break;
    case 5:
        putRecord(body, "t", "cell");
        putDims(body, { 100000, 100000 });
        imageBlock("big", gzipped(binaryImage(body)));
        break;
    case 6:
        imageBlock("text", gzipped("# name: t\n# type: scalar\n5\n"));
        break;
    case 7: {
        putRecord(body, "t", "double_range");
        double limits[3] = { 1, 300000000, 1 };  // after the stored-type byte
        putDouble(body, limits[0]);
        body.append((const char*)&limits[1], 16);
        imageBlock("range", gzipped(binaryImage(body)));
        break;
    }
    case 8: {
        putRecord(body, "t", "cell");
        putDims(body, { 1, 1 });
        putRecord(body, "<cell-element>", "scalar");
        putDouble(body, 1);
        std::string image = gzipped(binaryImage(body));
        for (int k = 0; k < 20000; k++)
            imageBlock("", image);
        break;
    }
    case 9: {
        head("c", 1, 0, { 1, 40 }, 0);
        for (int k = 1; k <= 40; k++) {
            if (k != 20) {
                doubleBlock("", k);
                continue;
            }
            badSparse("");
        }
        break;
    }
    case 10: {
        putRecord(body, "t", "scalar");
        putDouble(body, 5);
        std::string image = gzipped(binaryImage(body));
        head("s", 2, 0, { 1, 20 }, 0);
        pkInt(2);
        for (const char* field : { "a", "b" })
            pvm_pkstr((char*)field);
        for (int k = 1; k <= 20; k++) {
            doubleBlock("", k);
            if (k == 7) {
                imageBlock("", image);
                continue;
            }
            head("", 4, 0, { 1, 1 }, 0);
            short x = 'x';
            pvm_pkshort(&x, 1, 1);
        }
        break;
    }
    case 11:
        memset(logicalBytes, 0, sizeof logicalBytes);
        memcpy(logicalBytes, trueBytes, 3);
        logicalBlock("l", 40000, logicalBytes);
        break;
    case 12:
        head("c", 1, 0, { 1, 40 }, 0);
        for (int k = 0; k < 40; k++)
            logicalBlock("", 4, trueBytes);
        head("s", 2, 0, { 1, 1 }, 0);
        pkInt(1);
        pvm_pkstr((char*)"l");
        logicalBlock("", 4, trueBytes);
        break;
    case 13: {
        head("p", 3, 0, { 3, 3 }, 1);
        pkInt(3);
        int ir[3] = { 0, 1, 2 }, jc[4] = { 0, 1, 2, 3 };
        pvm_pkint(ir, 3, 1);
        pvm_pkint(jc, 4, 1);
        pvm_pkbyte((char*)trueBytes, 3, 1);
        break;
    }
    case 14: {
        for (int level = 0; level < 200; level++)
            head(level ? "" : "deep", 1, 0, { 1, 600000 }, 0);
        padding.assign(1000000, 1.0);
        head("", 6, 0, { 1, 1000000 }, 0);
        pvm_pkdouble(padding.data(), 1000000, 1);
        break;
    }
    case 15: {
        std::vector<int> dims(100000, 2147483647);
        dims[0] = 0;
        head("z", 6, 0, dims, 0);
        std::fill(dims.begin() + 1, dims.end(), 1);
        head("o", 6, 0, dims, 0);
        break;
    }
    case 17: {
        static int nameLength = 2, header[] = { 0, 3, 0, 0, 2, 1, 40000, 0 };
        static char name[2] = { 'l', 0 };
        memset(logicalBytes, 0, sizeof logicalBytes);
        memcpy(logicalBytes, trueBytes, 3);
        pvm_pkint(&nameLength, 1, 1);
        pvm_pkbyte(name, 2, 1);
        pvm_pkint(header, 5, 1);      // LongType 0, ClassId, File Flag, ComplexFlag, ndim
        pvm_pkint(header + 5, 2, 1);  // dims
        pvm_pkint(header + 7, 1, 1);  // sparseFlag
        pvm_pkbyte(logicalBytes, 40000, 1);
        break;
    }
    case 16: {
        head("p", 6, 0, { 3, 3 }, 1);
        pkInt(3);
        int ir[3] = { 0, 1, 2 }, jc[4] = { 0, 1, 2, 3 };
        pvm_pkint(ir, 3, 1);
        pvm_pkint(jc, 4, 1);
        double pr[3] = { 5, 0, 6 };
        pvm_pkdouble(pr, 3, 1);
        head("q", 6, 1, { 2, 1 }, 1);
        pkInt(2);
        int qir[2] = { 0, 1 }, qjc[2] = { 0, 2 };
        pvm_pkint(qir, 2, 1);
        pvm_pkint(qjc, 2, 1);
        double qr[2] = { 0, 1 }, qi[2] = { 0, 2 };
        pvm_pkdouble(qr, 2, 1);
        pvm_pkdouble(qi, 2, 1);
        break;
    }
    }
}

int main()
{
    int parent = pvm_parent();
    if (parent < 0)
        return 1;
    for (;;) {
        int buf = pvm_recv(parent, -1);
        if (buf < 0)
            break;
        int bytes, tag, tid;
        pvm_bufinfo(buf, &bytes, &tag, &tid);
        if (tag == TAG_STOP)
            break;
        if (tag == TAG_DUMP) {
            std::string trace = block();
            pvm_initsend(PvmDataDefault);
            pvm_pkstr((char*)trace.c_str());
            pvm_send(parent, TAG_TRACE);
        } else if (tag == TAG_BUILD) {
            build();
            pvm_send(parent, TAG_BUILT);
        } else if (tag == TAG_HOSTILE) {
            hostile(upkInt());
            pvm_send(parent, TAG_HOSTILE_SENT);
        }
    }
    pvm_exit();
    return 0;
}
