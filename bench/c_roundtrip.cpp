// The plain library baseline: round trips of n doubles between two tasks,
// each side unpacking what it gets and packing it again, as the Octave
// benchmark's tasks do.  usage: c_roundtrip ENCODING DIRECT COUNT REPS
#include <pvm3.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

enum { TAG_DATA = 1, TAG_BACK = 2, TAG_STOP = 3 };

static void packCountAndData(int encoding, std::vector<double>& data)
{
    int n = (int)data.size();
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

int main(int argc, char** argv)
{
    if (argc >= 4 && strcmp(argv[1], "peer") == 0)
        return peer(atoi(argv[2]), atoi(argv[3]));
    if (argc < 5) {
        fprintf(stderr, "usage: c_roundtrip ENCODING DIRECT COUNT REPS\n");
        return 2;
    }
    int encoding = atoi(argv[1]), direct = atoi(argv[2]), count = atoi(argv[3]), reps = atoi(argv[4]);
    if (pvm_mytid() < 0)
        return 1;
    if (direct)
        pvm_setopt(PvmRoute, PvmRouteDirect);
    char self[4096];
    ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0)
        return 1;
    self[len] = '\0';
    char* args[] = { (char*)"peer", argv[1], argv[2], nullptr };
    int tid;
    char* where = argc > 5 ? argv[5] : (char*)"";
    if (pvm_spawn(self, args, argc > 5 ? PvmTaskHost : PvmTaskDefault, where, 1, &tid) != 1)
        return 1;
    std::vector<double> data(count, 1.5), back;
    double best = 1e30, total = 0;
    for (int r = 0; r <= reps; r++) {
        auto t0 = std::chrono::steady_clock::now();
        packCountAndData(encoding, data);
        pvm_send(tid, TAG_DATA);
        pvm_recv(tid, TAG_BACK);
        unpackCountAndData(back);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (r == 0)
            continue;  // the first trip opens routes and warms buffers
        total += ms;
        if (ms < best)
            best = ms;
    }
    pvm_initsend(PvmDataDefault);
    pvm_send(tid, TAG_STOP);
    printf("%.4f %.4f\n", total / reps, best);
    pvm_exit();
    return 0;
}
