/*
 * Writes generated files below one root folder, counts them, and keeps a reduced copy of each
 * image. PNG files are written by Cairo directly, while JPEG and text are turned into bytes first
 * and share one write path. A write error that is detected ends the program with status 1.
 */
#include "Output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "Canvas.h"
#include "JpegFile.h"

Output::Output(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Output::prepare(const std::string& name) {
    std::filesystem::path path = root_ / name;
    std::filesystem::create_directories(path.parent_path());
    // Counted before the write. The jpeg and text methods get here through bytes, so each file
    // counts once.
    ++files_;
    return path;
}

void Output::png(const std::string& name, const Canvas& canvas, int thumbSize) {
    std::filesystem::path path = prepare(name);
    cairo_surface_flush(canvas.surface());
    if (cairo_surface_write_to_png(canvas.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    keepThumb(name, canvas, thumbSize);
}

void Output::jpeg(const std::string& name, const Canvas& canvas, int quality, int thumbSize) {
    bytes(name, JpegFile::encode(canvas.surface(), quality));
    keepThumb(name, canvas, thumbSize);
}

void Output::bytes(const std::string& name, const std::vector<uint8_t>& data) {
    std::filesystem::path path = prepare(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) {
        std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

void Output::text(const std::string& name, const std::string& data) {
    bytes(name, std::vector<uint8_t>(data.begin(), data.end()));
}

void Output::keepThumb(const std::string& name, const Canvas& canvas, int thumbSize) {
    const int w = canvas.pixelWidth(), h = canvas.pixelHeight();
    // The 1.0 limit stops small images being enlarged. With thumbSize 280, 1120 x 560 gives s =
    // 0.25 and a 280 x 140 thumbnail; the floor of 1 below keeps very thin images from rounding to
    // zero.
    const double s = std::min(1.0, static_cast<double>(thumbSize) / std::max(w, h));
    const int tw = std::max(1, static_cast<int>(w * s)), th = std::max(1, static_cast<int>(h * s));
    cairo_surface_t* thumb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
    cairo_t* cr = cairo_create(thumb);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, canvas.surface(), 0, 0);
    // The filter belongs to the source pattern, so it is set after the source is installed.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The shared pointer takes over the surface's reference and destroys it with the last Thumb
    // copy.
    thumbs_.push_back({name, std::shared_ptr<cairo_surface_t>(thumb, cairo_surface_destroy), w, h});
}
