#pragma once

#include <cairo.h>

// One image being drawn: a Cairo ARGB surface whose context is already scaled so that
// drawing happens in design points (y grows downwards, origin at the top left).
class Canvas {
  public:
    static constexpr double kScale = 2.0;  // pixels per design point of every resource image

    Canvas(double widthPoints, double heightPoints, double scale = kScale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

  private:
    double width_, height_, scale_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};
