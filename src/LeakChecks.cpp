#include "LeakChecks.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// Leaks inside system libraries that the program cannot free, by the library's name: any leak whose stack passes
// through one of them is not reported; a leak of our own, whose stack holds none of them, still fails the run.
// libdbus keeps a message buffer SDL's D-Bus connection leaves at exit (1,032 bytes).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// The suppressions do their work unseen: a list of them at every close would read as a fault.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace pelk {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool HAS_LEAK_CHECK = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool HAS_LEAK_CHECK = true;
#else
constexpr bool HAS_LEAK_CHECK = false;
#endif
#else
constexpr bool HAS_LEAK_CHECK = false;
#endif

int pinDriver(dl_phdr_info* info, std::size_t, void*) {
    if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "/dri/") != nullptr) {
        // A reference of our own that is never dropped: the driver stays mapped to the end.
        dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

}  // namespace

void keepGraphicsDriverLoaded() {
    // Mesa's driver is unloaded when the GL context goes, and what it still held then (a few hundred bytes) is
    // reported as leaked from a library that no longer has a name to suppress it by. Kept loaded, it is found
    // still held, which it is.
    if (HAS_LEAK_CHECK) dl_iterate_phdr(pinDriver, nullptr);
}

}  // namespace pelk
