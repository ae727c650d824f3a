#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/log/Log.h"

// A property every input must keep; a broken one is reported as a crash, so the fuzzer keeps
// the input that broke it.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (0)

namespace fuzz {

// The game logs every refusal; thousands of executions a second need none of it.
inline void quietLog() {
    engine::Log::setSink([](engine::Log::Level, const std::string&, const std::string&) {});
}

// A fresh folder for the files a target writes, in memory where there is /dev/shm, removed
// when the fuzzer exits.
inline std::string scratchFolder() {
    static std::string folder;
    for (const char* base : {"/dev/shm", "/tmp"}) {
        std::string pattern = std::string(base) + "/solitaire-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
            break;
        }
    }
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return folder;
}

}  // namespace fuzz
