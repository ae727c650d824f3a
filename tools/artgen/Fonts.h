#pragma once

#include <cairo.h>

#include <string>

// The fonts of the art: DejaVu from the system, found through fontconfig and drawn as
// unhinted outlines so the pixels do not depend on the machine's font settings.
class Fonts {
  public:
    enum class Family { Sans, SansBold, Serif, SerifBold };

    // Selects the face and size on the context.
    static void use(cairo_t* cr, Family family, double size);
    // Adds the outline of `text` to the path, its ink box centred horizontally on cx and its
    // baseline at `baseline`.
    static void centredPath(cairo_t* cr, const std::string& text, double cx, double baseline);
    // Adds the outline of `text` with its ink box centred on (cx, cy).
    static void boxCentredPath(cairo_t* cr, const std::string& text, double cx, double cy);

    // Releases the faces and fontconfig's state at the end of the run.
    static void shutdown();

  private:
    static cairo_font_face_t* face(Family family);
};
