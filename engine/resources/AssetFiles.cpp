/*
 * Turns an asset name from data into bytes in memory through three gates: the text of the name,
 * its real location once links are followed, and the opened file's kind and size. Read chains them
 * and stops at the first failure, leaving the reason in the caller's error string. No state is
 * kept between calls.
 */
#include "engine/resources/AssetFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Compares whole path components, so /data/assets2/a is not inside /data/assets, which a plain
// string prefix test would accept. A path equal to the root counts as inside.
bool IsWithin(const fs::path& root, const fs::path& inside) {
    auto r = root.begin(), i = inside.begin();
    for (; r != root.end(); ++r, ++i) {
        if (i == inside.end() || *r != *i) return false;
    }
    return true;
}

}  // namespace

bool AssetFiles::IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.size() > 1024 || path.front() == '/') return false;
    // The explicit length 3 keeps the NUL in the set; without it the string would end before it.
    if (path.find_first_of(std::string("\\:\0", 3)) != std::string::npos) return false;
    size_t start = 0;
    // Runs once more when start equals the size, so a trailing slash shows up as an empty last
    // part: for "a/" the second pass starts at 2 and is refused.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::string AssetFiles::Resolve(const std::string& root, const std::string& path, std::string& error) {
    if (!IsSafeAssetPath(path)) {
        error = "invalid asset path";
        return {};
    }
    std::error_code ec;
    const fs::path base = root.empty() ? fs::path(".") : fs::path(root);
    // The root is canonicalised too, since the file below has its links followed and the two must
    // be comparable when the root itself is a link.
    const fs::path rootPath = fs::weakly_canonical(base, ec);
    if (ec) {
        error = "asset root unusable: " + ec.message();
        return {};
    }
    // A link inside the root must not lead out of it either.
    const fs::path file = fs::weakly_canonical(base / path, ec);
    if (ec || !IsWithin(rootPath, file)) {
        error = "invalid asset path";
        return {};
    }
    return file.string();
}

bool AssetFiles::ReadFile(const std::string& file, size_t maxBytes, std::vector<uint8_t>& bytes,
                          std::string& error) {
    bytes.clear();
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENOENT || errno == ENOTDIR ? "asset not found" : std::strerror(errno);
        return false;
    }
    // Asks the open descriptor, not the path, so the file checked is the file read.
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        ok = false;
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    if (ok) bytes.reserve(static_cast<size_t>(info.st_size));
    // Reads to the end of the file, because st_size was only its size at the moment of the check.
    while (ok) {
        uint8_t buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ok = false;
        } else if (n == 0) {
            break;
        } else if (bytes.size() + static_cast<size_t>(n) > maxBytes) {
            error = "larger than " + std::to_string(maxBytes) + " bytes";  // grew while read
            ok = false;
        } else {
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
    }
    ::close(fd);
    // A read that fails midway hands back no partial data.
    if (!ok) bytes.clear();
    return ok;
}

bool AssetFiles::Read(const std::string& root, const std::string& path, AssetType type,
                      std::vector<uint8_t>& bytes, std::string& error) {
    const std::string file = Resolve(root, path, error);
    return !file.empty() && ReadFile(file, MaxBytes(type), bytes, error);
}

size_t AssetFiles::MaxBytes(AssetType type) {
    constexpr size_t MB = size_t(1) << 20;
    switch (type) {
        case AssetType::Texture:
            return 32 * MB;
        case AssetType::Sound:
            return 64 * MB;
        case AssetType::Bytes:
        case AssetType::Text:
        case AssetType::Json:
        case AssetType::Prefab:
        case AssetType::Mesh:
        case AssetType::Setting:
            break;
    }
    return 8 * MB;
}

}  // namespace engine
