#include "app/WebDataSync.h"

#include <sys/stat.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Engine.h"
#include "engine/platform/FocusEvents.h"
#include "game/data/save/GameDataSystem.h"

namespace app {
namespace {

WebDataSync* current = nullptr;

// Size and modification time in one number: any rewrite of the file changes it.
int64_t Stamp(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    return (static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec) ^
           static_cast<int64_t>(st.st_size);
}

}  // namespace

WebDataSync::~WebDataSync() {
    if (current == this) current = nullptr;
}

WebDataSync* WebDataSync::Current() { return current; }

void WebDataSync::Watch(engine::Engine& e, const std::string& dataDir) {
    engine = &e;
    savePath = dataDir + "/save.config";
    lastStamp = Stamp(savePath);
    current = this;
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

void WebDataSync::PageHidden() {
    if (!engine) return;
    auto* focus = engine->Get<engine::FocusEvents>();
    if (focus && focus->HasFocus()) {
        focus->Report(false);  // the save system records the leave time and saves
    } else if (auto* data = game::GameDataSystem::Get()) {
        // Hidden first, then closed: the later moment is the one the player left at.
        data->OnApplicationFocus(false);
    }
    Update();
}

void WebDataSync::PageShown() {
    if (!engine) return;
    if (auto* focus = engine->Get<engine::FocusEvents>()) focus->Report(true);
}

}  // namespace app

#ifdef __EMSCRIPTEN__
// The page's visibility handlers call these.
extern "C" EMSCRIPTEN_KEEPALIVE void gearyard_page_hidden() {
    if (auto* sync = app::WebDataSync::Current()) sync->PageHidden();
}

extern "C" EMSCRIPTEN_KEEPALIVE void gearyard_page_shown() {
    if (auto* sync = app::WebDataSync::Current()) sync->PageShown();
}
#endif
