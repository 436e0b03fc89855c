/*
 * Keeps a second process off a data folder with a non-blocking flock on a file inside it. The lock
 * lives as long as the open descriptor, which the destructor closes.
 */
#include "app/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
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
    // O_CLOEXEC keeps the descriptor, and the lock with it, out of any program this process
    // executes.
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot use the data folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other run
    // to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK ? "another Gearyard is already running on the data folder " + folder
                                     : "cannot lock the data folder " + folder + ": " + std::strerror(errno);
        ::close(fd);
        // Back to -1, so the destructor does not close the same number again.
        fd = -1;
        return false;
    }
    return true;
}

}  // namespace app
