#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

// The save file on disk, written so that no crash or failed write can cost the player's progress:
// a new save goes to a temporary file that replaces the main file in one rename, the previous good
// file is kept as a backup, and a file that cannot be read is set aside, never overwritten. No
// file is opened through a link, so a link planted in the data folder cannot make it write
// elsewhere. It logs nothing itself: it may run off the main thread, so what it has to say is
// kept as notes for the owner to log.
class SaveFileStore {
public:
    enum class Source { None, Main, Backup };
    // How far a file's bytes can be trusted as a save.
    enum class Verdict { Refused, LastResort, Accepted };
    using Accept = std::function<Verdict(const std::vector<uint8_t>& bytes, std::string& why)>;
    struct Note {
        bool error = false;  // else a warning
        std::string text;
    };

    // A save is a few kilobytes; anything beyond this is not one.
    static constexpr size_t kMaxFileBytes = 1 << 20;
    // Unreadable files kept beside the save, oldest first out.
    static constexpr int kMaxSetAside = 5;

    explicit SaveFileStore(std::string mainPath);

    // Reads the main file, else the backup; every file that exists but is not accepted is set
    // aside first. When neither is accepted, the first one good enough for a last resort is
    // returned (the main file before the backup) with `lastResort` set. Returns where the bytes
    // came from.
    Source Load(const Accept& accept, std::vector<uint8_t>& bytes, bool& lastResort);
    // Writes a complete save. False when it failed; the files on disk stay as they were.
    bool Write(const std::vector<uint8_t>& bytes);

    const std::string& MainPath() const { return mainPath; }
    std::string BackupPath() const { return mainPath + ".bak"; }
    std::string TempPath() const { return mainPath + ".tmp"; }
    // Where broken files went in this run.
    const std::vector<std::string>& SetAsidePaths() const { return setAside; }
    // What happened since the last call, oldest first.
    std::vector<Note> TakeNotes();

    // Reads a regular file of at most `maxBytes` without following a link or blocking on a FIFO.
    static bool ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                                std::string& why);
    // Creates `path` afresh (never through a link, never over a file another writer made in the
    // meantime), writes the bytes and flushes them to the disk.
    static bool WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why);

private:
    bool SetAside(const std::string& path);
    bool KeepBackup();
    void Warn(std::string text) { notes.push_back({false, std::move(text)}); }
    void Fail(std::string text) { notes.push_back({true, std::move(text)}); }

    std::string mainPath;
    // The main file on disk is one this run read or wrote, so it may become the backup.
    bool mainIsGood = false;
    std::vector<std::string> setAside;
    std::vector<Note> notes;
};

}  // namespace game
