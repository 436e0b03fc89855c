#include "app/LeakSuppressions.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

// Mesa's GL and EGL drivers, and the display and sound libraries under SDL, keep some allocations
// until the process ends. Their leaks are not ours; ours still fail a sanitizer run.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libgallium\n"
           "leak:dri\n"
           "leak:libglapi\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libfontconfig\n"
           "leak:libSDL2\n"
           "leak:libasound\n"
           "leak:libdbus\n";
}
#endif

namespace app {

void KeepGraphicsDriverForLeakReports() {
#if defined(__SANITIZE_ADDRESS__)
    // The window's close unloads the driver, and a leak in an unloaded library has no name left
    // to match the list above. Pinning the driver keeps its name for the report at exit.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "dri") || std::strstr(name, "gallium") ||
                         std::strstr(name, "EGL") || std::strstr(name, "glapi") || std::strstr(name, "LLVM")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace app
