#pragma once

#include <cstdint>

// What the present probe writes for the benchmark: the monotonic time (CLOCK_MONOTONIC,
// seconds) of the first frame presented and the number of frames presented so far.
struct PresentRecord {
    double firstFrame = 0;
    std::uint64_t frames = 0;
};
