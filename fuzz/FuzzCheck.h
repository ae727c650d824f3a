#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace fuzz
