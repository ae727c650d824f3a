#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

// Things that can stand at a path the game reads as a file but are no regular file: each
// has hung, crashed or exhausted the memory of a reader that simply opened it.
struct OddFile {
    const char* name;
    std::function<bool(const std::string& path)> make;
};

inline void PrintTo(const OddFile& kind, std::ostream* out) {
    *out << kind.name;
}

inline std::vector<OddFile> oddFiles() {
    return {
        {"Folder", [](const std::string& p) { return std::filesystem::create_directory(p); }},
        // A pipe with no writer: a plain open waits for one for ever.
        {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; }},
        // Endless zeros: reading to the end fills the memory.
        {"LinkToDevZero",
         [](const std::string& p) {
             std::filesystem::create_symlink("/dev/zero", p);
             return true;
         }},
    };
}

}  // namespace testing_support
