#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Reads a whole file the game was pointed at (settings, store, script, resource) only when
// it is a regular file no larger than a cap: a folder, a pipe or a device is refused at
// once, so it can neither hang the start nor fill the memory.
class RegularFile {
  public:
    enum class Status { Ok, Missing, NotRegular, TooLarge, Unreadable };
    struct Result {
        Status status = Status::Ok;
        int error = 0;  // errno when Unreadable
        bool ok() const { return status == Status::Ok; }
        // A short reason for a log line or an error message ("not a regular file", ...).
        std::string reason(std::size_t maxBytes) const;
    };

    static Result read(const std::string& path, std::size_t maxBytes, std::string& out);
    // Only the first headBytes (the whole file when it is shorter), with the same refusals:
    // a file larger than maxBytes is refused, though only its head is read.
    static Result readHead(const std::string& path, std::size_t maxBytes, std::size_t headBytes,
                           std::string& out);
};

}  // namespace engine
