#include "app/WebDataSync.h"

#include <sys/stat.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {
namespace {

// Size and modification time in one number: any rewrite of the file changes it.
int64_t Stamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return (static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) ^
           static_cast<int64_t>(st.st_size);
}

}  // namespace

void WebDataSync::Watch(const std::string& dataDir) {
    savePath = dataDir + "/save.config";
    lastStamp = Stamp(savePath);
}

void WebDataSync::Update() {
#ifdef __EMSCRIPTEN__
    const int64_t now = Stamp(savePath);
    if (now == lastStamp) return;
    lastStamp = now;
    // The page's syncData queues a copy when one is already running, so the last save always lands.
    EM_ASM({
        if (Module.syncData) Module.syncData();
    });
#endif
}

}  // namespace app
