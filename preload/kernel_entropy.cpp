// vexa_entropy.so: preloaded into the pool's workers only. Octave seeds its
// generator from std::random_device as it starts (160 values), and the
// default device reads the processor's RDSEED, which all processors of a
// machine share: eight workers starting together wait some 10 ms each for
// their seeds, one alone 1 ms. Here the default device reads the kernel's
// generator instead (getentropy), which every process has at once. Any other
// device asked for by name is left as it is, and so is the default wherever
// this libstdc++ takes no "getentropy".
#include <dlfcn.h>

#include <random>
#include <string>

namespace {

using init_function = void (*)(std::random_device*, const std::string&);

// The mangled name of std::random_device::_M_init(const std::string&), the
// one call every constructor of the device makes.
const char real_init_name[] = "_ZNSt13random_device7_M_initERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE";

init_function real_init()
{
    static const init_function real = reinterpret_cast<init_function>(dlsym(RTLD_NEXT, real_init_name));
    return real;
}

}  // namespace

extern "C" void _ZNSt13random_device7_M_initERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(
    std::random_device* device, const std::string& token)
{
    const init_function real = real_init();
    if (token == "default") {
        try {
            static const std::string kernel("getentropy");
            real(device, kernel);
            return;
        } catch (const std::exception&) {
            // A libstdc++ without that device: the default as it was.
        }
    }
    real(device, token);
}
