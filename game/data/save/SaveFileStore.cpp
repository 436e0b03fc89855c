#include "game/data/save/SaveFileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

namespace game {
namespace fs = std::filesystem;

namespace {

// The entry itself, a link included, without following it.
bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

void SyncFolder(const std::string& file) {
    const std::string folder = fs::path(file).parent_path().string();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Only a regular file of sane size is read: a FIFO in its place would block the launch for good
// and a device would be read until memory runs out. Non-blocking open, so a FIFO cannot hang it.
bool SaveFileStore::ReadRegularFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& bytes,
                                    std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (fd < 0) {
        why = errno == ELOOP ? "a link, not a file" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        why = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        why = "not a regular file";
        ok = false;
    } else if (info.st_size > static_cast<off_t>(maxBytes)) {
        why = std::to_string(info.st_size) + " bytes, more than a save can hold";
        ok = false;
    }
    bytes.clear();
    while (ok) {
        uint8_t buffer[16384];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            why = "grew beyond the size a save can hold";  // while being read
            ok = false;
        } else {
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    return ok;
}

// Writes and flushes the bytes to the disk itself, so a rename after it never exposes a half file.
bool SaveFileStore::WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                 std::string& why) {
    // A leftover of a crash (or a planted link) goes first; the file is then ours alone.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {
        why = std::strerror(errno);
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

SaveFileStore::SaveFileStore(std::string mainPath) : mainPath(std::move(mainPath)) {}

std::vector<SaveFileStore::Note> SaveFileStore::TakeNotes() {
    std::vector<Note> taken;
    taken.swap(notes);
    return taken;
}

SaveFileStore::Source SaveFileStore::Load(const Accept& accept, std::vector<uint8_t>& bytes,
                                          bool& lastResort) {
    mainIsGood = false;
    lastResort = false;
    std::optional<std::pair<std::vector<uint8_t>, Source>> fallback;
    std::string fallbackPath;
    bool mainDamaged = false;
    const std::pair<std::string, Source> candidates[] = {{mainPath, Source::Main},
                                                         {BackupPath(), Source::Backup}};
    for (const auto& [path, source] : candidates) {
        if (!Exists(path)) continue;
        std::vector<uint8_t> content;
        std::string why = "cannot be read as a save";
        const Verdict verdict =
            ReadRegularFile(path, kMaxFileBytes, content, why) ? accept(content, why) : Verdict::Refused;
        if (verdict == Verdict::Accepted) {
            bytes = std::move(content);
            mainIsGood = source == Source::Main;
            if (source == Source::Backup) {
                if (mainDamaged) SetAside(mainPath);
                Warn("save: main file unusable, loaded the backup " + path);
            }
            return source;
        }
        Warn("save: " + path + ": " + why);
        if (verdict == Verdict::LastResort) {
            // Left in place for now: if nothing better is found it is played, and the first save
            // sets it aside (a launch that stops before saving leaves it as it was).
            if (!fallback) {
                fallback.emplace(std::move(content), source);
                fallbackPath = path;
            }
            mainDamaged = mainDamaged || source == Source::Main;
            continue;
        }
        SetAside(path);
    }
    if (!fallback) {
        if (mainDamaged) SetAside(mainPath);
        return Source::None;
    }
    // A damaged save still holds more of the player's game than a new one would.
    Warn("save: no whole save left; loaded the damaged " + fallbackPath + " as the last resort");
    bytes = std::move(fallback->first);
    lastResort = true;
    return fallback->second;
}

// Up to kMaxSetAside files are kept; when every name is taken the one set aside longest ago makes
// room, so a run of broken files can never stop the game from saving.
bool SaveFileStore::SetAside(const std::string& path) {
    std::string target;
    fs::file_time_type oldest = fs::file_time_type::max();
    for (int i = 0; i < kMaxSetAside; ++i) {
        std::string name = path + ".broken";
        if (i > 0) name += '.' + std::to_string(i);
        std::error_code ec;
        if (!Exists(name)) {
            target = name;
            break;
        }
        const auto time = fs::symlink_status(name, ec).type() == fs::file_type::symlink
                              ? fs::file_time_type::min()
                              : fs::last_write_time(name, ec);
        if (!ec && time < oldest) {
            oldest = time;
            target = name;
        }
    }
    std::error_code ec;
    if (target.empty()) target = path + ".broken";
    if (Exists(target)) fs::remove_all(target, ec);
    fs::rename(path, target, ec);
    if (ec) {
        Fail("save: could not set aside the unreadable file " + path + ": " + ec.message());
        return false;
    }
    // Dated by when it was set aside, so the oldest goes first (a link keeps its target's date).
    if (fs::symlink_status(target, ec).type() != fs::file_type::symlink)
        fs::last_write_time(target, fs::file_time_type::clock::now(), ec);
    Warn("save: kept the unreadable file as " + target);
    setAside.push_back(target);
    return true;
}

// The backup becomes a second name of the current main file (or a copy where links fail), put in
// place in one rename.
bool SaveFileStore::KeepBackup() {
    const std::string staging = BackupPath() + ".tmp";
    std::error_code ec;
    fs::remove(staging, ec);
    fs::create_hard_link(mainPath, staging, ec);
    std::string why;
    if (ec) {
        std::vector<uint8_t> bytes;
        ec.clear();
        if (!ReadRegularFile(mainPath, kMaxFileBytes, bytes, why) || !WriteNewFile(staging, bytes, why))
            ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) fs::rename(staging, BackupPath(), ec);
    if (ec) {
        Warn("save: could not refresh the backup: " + (why.empty() ? ec.message() : why));
        fs::remove(staging, ec);
        return false;
    }
    return true;
}

bool SaveFileStore::Write(const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const fs::path folder = fs::path(mainPath).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    const bool mainExists = Exists(mainPath);
    // A main file nobody could read is kept aside before anything replaces it.
    if (mainExists && !mainIsGood && !SetAside(mainPath)) {
        Fail("save: not written, " + mainPath + " could not be kept aside");
        return false;
    }

    std::string error;
    if (!WriteNewFile(TempPath(), bytes, error)) {
        Fail("save: writing " + TempPath() + " failed: " + error + "; the old save is kept");
        if (!fs::is_directory(fs::symlink_status(TempPath(), ec))) fs::remove(TempPath(), ec);
        return false;
    }
    if (mainExists && mainIsGood) KeepBackup();
    // Keep the old file until the new one is complete: a crash mid-write must not cost progress.
    fs::rename(TempPath(), mainPath, ec);
    if (ec) {
        Fail("save: replacing " + mainPath + " failed: " + ec.message() + "; the old save is kept");
        fs::remove(TempPath(), ec);
        return false;
    }
    SyncFolder(mainPath);
    mainIsGood = true;
    return true;
}

}  // namespace game
