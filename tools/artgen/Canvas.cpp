/*
 * Allocates an image of the point size times the scale, rounded to whole pixels, with a context
 * scaled to match, and releases both at the end.
 */
#include "Canvas.h"

#include <cmath>

Canvas::Canvas(double widthPoints, double heightPoints, double scale)
    : width_(widthPoints), height_(heightPoints), scale_(scale) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                          static_cast<int>(std::lround(widthPoints * scale)),
                                          static_cast<int>(std::lround(heightPoints * scale)));
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale, scale);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas() {
    // Each call drops the reference obtained in the constructor; the context's own hold on the
    // surface ends with it.
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

int Canvas::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}
int Canvas::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}
