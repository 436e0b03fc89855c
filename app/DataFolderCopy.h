#pragma once

#include <string>

namespace app {

// A private folder holding a copy of the player's save, for runs that must leave the player's
// own files as they are (a screenshot, a bot on the default folder). Removed with the object.
class DataFolderCopy {
public:
    DataFolderCopy() = default;
    DataFolderCopy(const DataFolderCopy&) = delete;
    DataFolderCopy& operator=(const DataFolderCopy&) = delete;
    ~DataFolderCopy();

    // Copies the save and its backup of `source` (where they are plain files) into a new private
    // folder. False with a message when the folder cannot be made or a file not copied.
    bool Make(const std::string& source, std::string& error);
    const std::string& Folder() const { return folder; }

private:
    std::string folder;
};

}  // namespace app
