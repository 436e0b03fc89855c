/*
 * Copies a save and its backup into a fresh temporary folder that lasts as long as the object.
 * Make creates and fills the folder, and the destructor deletes it with everything in it.
 */
#include "app/DataFolderCopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "game/data/save/SaveFileStore.h"

namespace app {

DataFolderCopy::~DataFolderCopy() {
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

bool DataFolderCopy::Make(const std::string& source, std::string& error) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "gearyard-copy-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, hence the writable buffer.
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot make a private folder for a copy of the save";
        return false;
    }
    // Stored before any copying, so the destructor also removes a folder whose copy failed
    // halfway.
    folder = pattern;
    for (const char* name : {"save.config", "save.config.bak"}) {
        const std::string from = source + "/" + name;
        struct stat info {};
        if (::lstat(from.c_str(), &info) != 0) continue;  // nothing to copy
        std::vector<uint8_t> bytes;
        std::string why;
        // What is not a plain file of a save's size stays behind; the copy starts without it.
        if (!game::SaveFileStore::ReadRegularFile(from, game::SaveFileStore::kMaxFileBytes, bytes, why))
            continue;
        if (!game::SaveFileStore::WriteNewFile(folder + "/" + name, bytes, why)) {
            error = "cannot copy " + from + ": " + why;
            return false;
        }
    }
    // Also reached when neither file existed, leaving an empty folder.
    return true;
}

}  // namespace app
