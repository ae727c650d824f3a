#include "BackgroundArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Canvas.h"
#include "Noise.h"
#include "Output.h"
#include "Paint.h"
#include "Rng.h"

namespace {

uint8_t clampByte(double v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l));
}

// Calls shade(x, y, u, v) for every pixel, with (u, v) in [0, 1) across the picture, and
// stores the returned colour.
template <typename Shade>
void forEachPixel(Canvas& canvas, Shade shade) {
    cairo_surface_t* s = canvas.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int w = canvas.pixelWidth(), h = canvas.pixelHeight();
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            Rgba c = shade(x, y, (x + 0.5) / w, (y + 0.5) / h);
            row[x] = 0xff000000u | (uint32_t{clampByte(c.r)} << 16) |
                     (uint32_t{clampByte(c.g)} << 8) | clampByte(c.b);
        }
    }
    cairo_surface_mark_dirty(s);
}

// Light falls on the middle of the table, where the cards lie, and fades to the corners.
double lightAt(double u, double v, double vignette) {
    double dx = (u - 0.5) * 1.15, dy = (v - 0.42) * 0.95;
    double d2 = dx * dx + dy * dy;
    return std::clamp(1.0 - vignette * d2 * 1.7, 0.0, 1.0);
}

}  // namespace

void BackgroundArt::felt(Canvas& canvas, const Felt& f) {
    const Rgba centre = Rgba::hex(f.centre), edge = Rgba::hex(f.edge);
    const Noise cloud(f.seed, 6), fibre(f.seed + 1, 160);
    const double aspect = kHeight / kWidth;
    Rng grainRng(f.seed + 2);
    forEachPixel(canvas, [&](int, int, double u, double v) {
        double light = lightAt(u, v, f.vignette);
        Rgba c = edge.mix(centre, light);
        // Slow clouds of the dye, and the fine nap of the cloth.
        double cl = cloud.fbm(u, v * aspect / 2, 3) - 0.5;
        double fb = fibre.fbm(u, v * aspect, 3, 0.65) - 0.5;
        double speck = grainRng.signedUnit();
        double k = 255 * (1 + cl * 0.10);
        double g = fb * f.grain * 2.2 + speck * f.grain * 0.35;
        return Rgba{c.r * k + g, c.g * k + g, c.b * k + g};
    });
}

void BackgroundArt::wood(Canvas& canvas) {
    const Noise warp(501, 8), streaks(502, 64), knots(503, 4);
    const int planks = 6;
    const double aspect = kHeight / kWidth;
    forEachPixel(canvas, [&](int, int, double u, double v) {
        int plank = std::min(planks - 1, static_cast<int>(u * planks));
        double pu = u * planks - plank;
        // Each plank is its own board: its grain is shifted and its tone differs a little.
        double shift = plank * 0.37;
        double along = v * aspect;
        double w = warp.fbm(pu * 0.25 + shift, along * 0.3 + shift, 4) - 0.5;
        double k2 = knots.fbm(pu * 0.2 + shift, along * 0.25, 2) - 0.5;
        double grain = std::sin((pu * 5.5 + w * 2.2 + k2 * 3 + plank * 0.31) * 2 * M_PI);
        double rings = 0.5 + 0.5 * grain;
        // Thin dark streaks running along the board.
        double streak = streaks.fbm(pu * 3 + shift, along * 0.08, 3) - 0.5;
        double tone = 1.0 + ((plank * 7) % 3 - 1) * 0.06;
        Rgba light = Rgba::hex(0xa8703f), dark = Rgba::hex(0x6a3d1d);
        Rgba c = dark.mix(light, std::pow(rings, 2.2) * 0.6 + 0.3 + streak * 0.5);
        double k = 255 * tone;
        // The seam between two planks.
        double edgeDist = std::min(pu, 1 - pu) * kWidth / planks;
        double seam = std::clamp(edgeDist / 2.5, 0.0, 1.0);
        k *= 0.45 + 0.55 * seam;
        k *= 0.5 + 0.5 * lightAt(u, v, 0.9);
        return Rgba{c.r * k, c.g * k, c.b * k};
    });
}

void BackgroundArt::slate(Canvas& canvas) {
    const Noise cloud(601, 5), fine(602, 260);
    const double aspect = kHeight / kWidth;
    forEachPixel(canvas, [&](int, int, double u, double v) {
        double light = lightAt(u, v, 1.0);
        Rgba c = Rgba::hex(0x111417).mix(Rgba::hex(0x2f363d), light);
        // A faint quilted diamond pattern pressed into the cloth.
        double a = (u * 16 + v * aspect * 16), b = (u * 16 - v * aspect * 16);
        double quilt = std::abs(std::sin(a * M_PI)) * std::abs(std::sin(b * M_PI));
        double cl = cloud.fbm(u, v * aspect, 3) - 0.5;
        double fb = fine.fbm(u, v * aspect, 2) - 0.5;
        double k = 255 * (1 + cl * 0.12) * (0.93 + 0.07 * std::pow(quilt, 0.3));
        return Rgba{c.r * k + fb * 5, c.g * k + fb * 5, c.b * k + fb * 5};
    });
}

void BackgroundArt::write(Output& out) {
    const Felt felts[] = {
        {0x2f8a3e, 0x0f4a1c, 6, 0.9, 101},  // bg1: bright card-room green
        {0x2a6cb0, 0x0c2a55, 6, 0.9, 201},  // bg2: blue
        {0x1d7a52, 0x06301f, 7, 1.0, 301},  // bg3: emerald, the default
        {0xa82a34, 0x4a0b12, 6, 0.9, 401},  // bg4: red
    };
    const int numbers[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        Canvas canvas(kWidth, kHeight);
        felt(canvas, felts[i]);
        out.jpeg("backgrounds/bg" + std::to_string(numbers[i]) + ".jpg", canvas, 86);
    }
    {
        Canvas canvas(kWidth, kHeight);
        wood(canvas);
        out.jpeg("backgrounds/bg5.jpg", canvas, 86);
    }
    {
        Canvas canvas(kWidth, kHeight);
        slate(canvas);
        out.jpeg("backgrounds/bg6.jpg", canvas, 86);
    }
}
