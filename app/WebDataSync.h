#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// In the browser the data folder is IndexedDB behind an in-memory file system: a save is only
// kept once it is copied there. This watches the save file and copies the folder after every
// save. It also answers the page when the tab is hidden or closed: the game records the leave
// time and saves right inside that event, since a hidden tab gets no more frames and may be
// discarded. On the desktop the files are already on disk and it does nothing.
class WebDataSync {
public:
    ~WebDataSync();

    void Watch(engine::Engine& engine, const std::string& dataDir);
    void Update();

    // The page went to the background or is being closed: the application lost focus.
    void PageHidden();
    // The page is shown again: the application has focus.
    void PageShown();

    // The one the page talks to, or null before the game started.
    static WebDataSync* Current();

private:
    engine::Engine* engine = nullptr;
    std::string savePath;
    int64_t lastStamp = -1;
};

}  // namespace app
