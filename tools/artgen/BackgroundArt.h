#pragma once

#include <cstdint>

class Canvas;
class Output;

// The six table backgrounds, 960 x 1280 points: green felt, blue felt, the default emerald
// felt, red felt, wood and a dark slate.
class BackgroundArt {
  public:
    static constexpr double kWidth = 960, kHeight = 1280;
    static void write(Output& out);

    struct Felt {
        uint32_t centre, edge;  // colours at the light spot and at the corners
        double grain;           // strength of the fibre texture, in 8-bit levels
        double vignette;        // 0 none .. 1 strong
        uint64_t seed;
    };
    static void felt(Canvas& canvas, const Felt& felt);
    static void wood(Canvas& canvas);
    static void slate(Canvas& canvas);
};
