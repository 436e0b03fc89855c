#pragma once

#include <cstdint>
#include <string>

namespace app {

// In the browser the data folder is IndexedDB behind an in-memory file system: a save is only
// kept once it is copied there. This watches the save file and copies the folder after every
// save. On the desktop the files are already on disk and it does nothing.
class WebDataSync {
public:
    void Watch(const std::string& dataDir);
    void Update();

private:
    std::string savePath;
    int64_t lastStamp = -1;
};

}  // namespace app
