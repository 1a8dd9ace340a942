// The plain library baseline: round trips of n doubles between two tasks,
// each side unpacking what it gets and packing it again, as the Octave
// benchmark's tasks do; prints the median and the minimum in ms.
//   usage: c_roundtrip ENCODING DIRECT COUNT REPS [HOST]
// Fan-in: NTASK tasks each send COUNT small messages (an int and a double) to
// this one, which receives them all; prints messages per second.
//   usage: c_roundtrip fanin NTASK COUNT
#include <pvm3.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

enum { TAG_DATA = 1, TAG_BACK = 2, TAG_STOP = 3 };

// In place, the library reads the items when the message is sent: the count
// must outlive this function.
static void packCountAndData(int encoding, std::vector<double>& data)
{
    static int n;
    n = (int)data.size();
    pvm_initsend(encoding);
    pvm_pkint(&n, 1, 1);
    pvm_pkdouble(data.data(), n, 1);
}

static void unpackCountAndData(std::vector<double>& data)
{
    int n = 0;
    pvm_upkint(&n, 1, 1);
    data.resize(n);
    pvm_upkdouble(data.data(), n, 1);
}

static int peer(int encoding, int direct)
{
    int parent = pvm_parent();
    if (direct)
        pvm_setopt(PvmRoute, PvmRouteDirect);
    std::vector<double> data;
    for (;;) {
        int buf = pvm_recv(parent, -1);
        int bytes, tag, tid;
        pvm_bufinfo(buf, &bytes, &tag, &tid);
        if (tag == TAG_STOP)
            break;
        unpackCountAndData(data);
        packCountAndData(encoding, data);
        pvm_send(parent, TAG_BACK);
    }
    pvm_exit();
    return 0;
}

static int sender(int count)
{
    int parent = pvm_parent();
    std::vector<double> one(1, 2.5);
    pvm_recv(parent, TAG_DATA);  // the start signal
    for (int k = 0; k < count; k++) {
        packCountAndData(PvmDataDefault, one);
        pvm_send(parent, TAG_BACK);
    }
    pvm_exit();
    return 0;
}

static bool selfPath(char* self, size_t size)
{
    ssize_t len = readlink("/proc/self/exe", self, size - 1);
    if (len <= 0)
        return false;
    self[len] = '\0';
    return true;
}

static int fanin(int ntask, int count)
{
    char self[4096];
    if (pvm_mytid() < 0 || !selfPath(self, sizeof self))
        return 1;
    char countText[32];
    snprintf(countText, sizeof countText, "%d", count);
    char* args[] = { (char*)"sender", countText, nullptr };
    std::vector<int> tids(ntask);
    if (pvm_spawn(self, args, PvmTaskDefault, (char*)"", ntask, tids.data()) != ntask)
        return 1;
    pvm_initsend(PvmDataDefault);
    auto t0 = std::chrono::steady_clock::now();
    pvm_mcast(tids.data(), ntask, TAG_DATA);
    std::vector<double> got;
    for (long k = 0; k < (long)ntask * count; k++) {
        pvm_recv(-1, TAG_BACK);
        unpackCountAndData(got);
    }
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    printf("%.1f\n", ntask * (double)count / s);
    pvm_exit();
    return 0;
}

// VEXA_BENCH_FRAG (bytes): the library's fragment size, set on both sides
// (the peer gets the variable through the spawn's exported environment).
static void setFragmentSize(void)
{
    const char* frag = getenv("VEXA_BENCH_FRAG");
    if (frag && atoi(frag) > 0)
        pvm_setopt(PvmFragSize, atoi(frag));
}

int main(int argc, char** argv)
{
    if (argc >= 4 && strcmp(argv[1], "peer") == 0) {
        pvm_mytid();
        setFragmentSize();
        return peer(atoi(argv[2]), atoi(argv[3]));
    }
    if (argc >= 3 && strcmp(argv[1], "sender") == 0)
        return sender(atoi(argv[2]));
    if (argc >= 4 && strcmp(argv[1], "fanin") == 0)
        return fanin(atoi(argv[2]), atoi(argv[3]));
    if (argc < 5) {
        fprintf(stderr, "usage: c_roundtrip ENCODING DIRECT COUNT REPS\n");
        return 2;
    }
    int encoding = atoi(argv[1]), direct = atoi(argv[2]), count = atoi(argv[3]), reps = atoi(argv[4]);
    if (pvm_mytid() < 0)
        return 1;
    if (direct)
        pvm_setopt(PvmRoute, PvmRouteDirect);
    setFragmentSize();
    if (getenv("VEXA_BENCH_FRAG"))
        pvm_export((char*)"VEXA_BENCH_FRAG");
    char self[4096];
    if (!selfPath(self, sizeof self))
        return 1;
    char* args[] = { (char*)"peer", argv[1], argv[2], nullptr };
    int tid;
    char* where = argc > 5 ? argv[5] : (char*)"";
    if (pvm_spawn(self, args, argc > 5 ? PvmTaskHost : PvmTaskDefault, where, 1, &tid) != 1)
        return 1;
    std::vector<double> data(count, 1.5), back, times;
    for (int r = 0; r <= reps; r++) {
        auto t0 = std::chrono::steady_clock::now();
        packCountAndData(encoding, data);
        pvm_send(tid, TAG_DATA);
        pvm_recv(tid, TAG_BACK);
        unpackCountAndData(back);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (r > 0)  // the first trip opens routes and warms buffers
            times.push_back(ms);
    }
    pvm_initsend(PvmDataDefault);
    pvm_send(tid, TAG_STOP);
    std::sort(times.begin(), times.end());
    printf("%.4f %.4f\n", times[times.size() / 2], times[0]);
    pvm_exit();
    return 0;
}
