#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}

bool DataFolderLock::Take(const std::string& folder, std::string& error) {
#ifdef __EMSCRIPTEN__
    // One page owns its browser storage; there is no second process to keep out.
    (void)folder;
    (void)error;
    return true;
#endif
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + FileName;
    // Never through a link: a planted one would have the game create or lock a file elsewhere.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat info {};
    const bool opened = fd >= 0;
    if (opened && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EISDIR;  // told apart below by what is in its place
    }
    if (fd < 0) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
            const char* kind = S_ISDIR(entry.st_mode)   ? "a folder"
                               : S_ISLNK(entry.st_mode) ? "a link"
                                                        : "not a plain file";
            error = "cannot lock the data folder " + folder + ": " + path + " is " + kind +
                    ", where the game keeps its lock file; remove it (no game uses it) and start again";
        } else {
            error = "cannot use the data folder " + folder + ": " + std::strerror(errno);
        }
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "another Gearyard is already running on the data folder " + folder
                                     : "cannot lock the data folder " + folder + ": " + std::strerror(errno);
        ::close(fd);
        fd = -1;
        return false;
    }
    return true;
}

}  // namespace app
