#include "game/services/analytics/AnalyticsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"

namespace game {

AnalyticsFile::AnalyticsFile(std::string path, size_t maxBytes) : path(std::move(path)), maxBytes(maxBytes) {}

AnalyticsFile::~AnalyticsFile() { Close(); }

void AnalyticsFile::Close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

void AnalyticsFile::Failed(const std::string& why) {
    if (warned) return;
    warned = true;
    engine::Log::Warning("analytics: cannot write " + path + ": " + why + "; events are not recorded");
}

bool AnalyticsFile::Open() {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                0644);
    if (fd < 0) {
        Failed(errno == ELOOP ? "it is a link" : std::strerror(errno));
        unusable = true;  // no open per event on a file that cannot be had
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        Close();
        Failed("not a plain file");
        unusable = true;
        return false;
    }
    size = static_cast<size_t>(info.st_size);
    return true;
}

bool AnalyticsFile::Append(std::string_view line) {
    if (unusable) return false;
    if (fd < 0 && !Open()) return false;
    const size_t bytes = line.size() + 1;
    if (size > 0 && size + bytes > maxBytes) {
        // One previous file is kept; the rename replaces it (or a link in its place) itself.
        Close();
        if (std::rename(path.c_str(), PreviousPath().c_str()) != 0) {
            Failed(std::string("cannot rotate: ") + std::strerror(errno));
            unusable = true;
            return false;
        }
        if (!Open()) return false;
    }
    std::string text(line);
    text += '\n';
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Failed(n < 0 ? std::strerror(errno) : "nothing written");
            // No half line left behind for a reader to choke on.
            if (written > 0 && ::ftruncate(fd, static_cast<off_t>(size)) != 0) Close();
            return false;
        }
        written += static_cast<size_t>(n);
    }
    size += written;
    warned = false;  // a later failure is news again
    return true;
}

}  // namespace game
