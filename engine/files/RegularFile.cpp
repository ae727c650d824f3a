#include "engine/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

std::string RegularFile::Result::reason(std::size_t maxBytes) const {
    switch (status) {
        case Status::Ok:
            return "read";
        case Status::Missing:
            return "no such file";
        case Status::NotRegular:
            return "not a regular file";
        case Status::TooLarge:
            return "larger than " + std::to_string(maxBytes) + " bytes";
        case Status::Unreadable:
            return std::strerror(error);
    }
    return "";
}

RegularFile::Result RegularFile::read(const std::string& path, std::size_t maxBytes,
                                      std::string& out) {
    return readHead(path, maxBytes, std::string::npos, out);
}

RegularFile::Result RegularFile::readHead(const std::string& path, std::size_t maxBytes,
                                          std::size_t headBytes, std::string& out) {
    out.clear();
    // Non-blocking so that opening a pipe with no writer returns at once; a regular file
    // reads the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int error = errno;
        return {error == ENOENT || error == ENOTDIR ? Status::Missing : Status::Unreadable, error};
    }
    struct stat info {};
    Result result;
    if (::fstat(fd, &info) != 0) {
        result = {Status::Unreadable, errno};
    } else if (!S_ISREG(info.st_mode)) {
        result = {Status::NotRegular, 0};
    } else if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        result = {Status::TooLarge, 0};
    } else {
        // Room for all that is read at once: a picture of a megabyte grown 8 KB at a time is
        // copied and faulted in again at every doubling.
        out.reserve(std::min(static_cast<std::size_t>(info.st_size), headBytes));
        char buffer[8192];
        while (out.size() < headBytes) {
            ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, headBytes - out.size()));
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                result = {Status::Unreadable, errno};
                break;
            }
            out.append(buffer, static_cast<size_t>(n));
            // The file may have grown since it was measured.
            if (out.size() > maxBytes) {
                result = {Status::TooLarge, 0};
                break;
            }
        }
    }
    ::close(fd);
    if (!result.ok()) out.clear();
    return result;
}

}  // namespace engine
