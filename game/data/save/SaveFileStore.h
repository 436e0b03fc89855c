#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

// The save file on disk, written so that no crash or failed write can cost the player's progress:
// a new save goes to a temporary file that replaces the main file in one rename, the previous good
// file is kept as a backup, and a file that cannot be read is set aside, never overwritten.
class SaveFileStore {
public:
    enum class Source { None, Main, Backup };
    // Decides whether the bytes of a file are a usable save.
    using Accept = std::function<bool(const std::vector<uint8_t>& bytes)>;

    // A save is a few kilobytes; anything beyond this is not one.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    // Unreadable files kept beside the save, oldest first out.
    static constexpr int kMaxSetAside = 5;

    explicit SaveFileStore(std::string mainPath);

    // Reads the main file, else the backup; every file that exists but is not accepted is set
    // aside first. Returns where the accepted bytes came from.
    Source Load(const Accept& accept, std::vector<uint8_t>& bytes);
    // Writes a complete save. False (logged) when it failed; the files on disk stay as they were.
    bool Write(const std::vector<uint8_t>& bytes);

    const std::string& MainPath() const { return mainPath; }
    std::string BackupPath() const { return mainPath + ".bak"; }
    std::string TempPath() const { return mainPath + ".tmp"; }
    // Where broken files went in this run.
    const std::vector<std::string>& SetAsidePaths() const { return setAside; }

private:
    bool SetAside(const std::string& path);
    bool KeepBackup();

    std::string mainPath;
    // The main file on disk is one this run read or wrote, so it may become the backup.
    bool mainIsGood = false;
    std::vector<std::string> setAside;
};

}  // namespace game
