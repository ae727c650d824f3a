#include "engine/storage/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace engine {

bool StoreLock::acquire(const std::string& folder, std::string& error) {
    // The descriptors stay open for the process's life: closing one would drop its lock.
    static std::map<std::string, int> held;
    if (held.count(folder) != 0) return true;
    std::string path = folder + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = "cannot open the store lock '" + path + "': " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK)
            error = "the game is already running with the store folder '" + folder + "'";
        else
            error = "cannot lock the store folder '" + folder + "': " + std::strerror(cause);
        return false;
    }
    held[folder] = fd;
    return true;
}

}  // namespace engine
