#include "engine/storage/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "engine/log/Log.h"

namespace engine {

bool StoreLock::acquire(const std::string& folder, std::string& error) {
    // The descriptors stay open for the process's life: closing one would drop its lock.
    static std::map<std::string, int> held;
    if (held.count(folder) != 0) return true;
    std::string path = folder + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // A folder this process cannot write to holds no records it could overwrite: the
        // game runs on, and the store says so when a write fails.
        logWarning("store", "no lock on the store folder %s: %s", folder.c_str(),
                   std::strerror(errno));
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            error = "the game is already running with the store folder '" + folder + "'";
            return false;
        }
        logWarning("store", "no lock on the store folder %s: %s", folder.c_str(),
                   std::strerror(cause));
        return true;
    }
    held[folder] = fd;
    return true;
}

}  // namespace engine
