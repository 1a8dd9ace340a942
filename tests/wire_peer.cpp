// A peer of the transport tests that speaks the array block format with the
// library's typed calls alone, the way a program that is not vexa would.
//   tag 30: reads one array block and answers (tag 31) with a trace of its
//           items, "name=a long=1 class=6 file=0 complex=0 ndim=2 dims=1,2
//           sparse=0 pr=1,2", nested blocks in brackets
//   tag 32: answers (tag 33) with blocks it builds with 4-byte sizes (LongType 0)
//   tag 99: leaves
#include <pvm3.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

enum { TAG_DUMP = 30, TAG_TRACE = 31, TAG_BUILD = 32, TAG_BUILT = 33, TAG_STOP = 99 };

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

// [1 3; 2 4] as "x", sparse([1 0; 0 2]) as "s", {int8(-3)} as "c".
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
        }
    }
    pvm_exit();
    return 0;
}
