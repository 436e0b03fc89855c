#pragma once

#include <string>

namespace app {

// Holds an exclusive lock on the data folder for the life of the run, so a second game on the
// same folder cannot interleave its saves with ours. The kernel drops the lock when the process
// ends in any way, a kill included.
class DataFolderLock {
public:
    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // False with a message for the player when another run holds the folder or it cannot be made.
    bool Take(const std::string& folder, std::string& error);

    static constexpr const char* FileName = "gearyard.lock";

private:
    int fd = -1;
};

}  // namespace app
