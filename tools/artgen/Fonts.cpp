/*
 * Finds the four font faces, loads each on first use and turns text into centred outlines. use
 * selects a face and size on a context; the two path methods then measure and place text with
 * whatever font is selected there, leaving the fill to the caller. The loaded faces live in
 * file-wide arrays until shutdown releases them.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

std::string findFontFile(const char* pattern) {
    FcInit();
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    FcChar8* path = nullptr;
    // The path string belongs to `match`, so it is copied before the pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    // Fontconfig answers with the nearest font it has even when the family is absent, so the path
    // itself is checked for the name.
    if (file.empty() || file.find("DejaVu") == std::string::npos) {
        std::fprintf(stderr, "artgen: font '%s' not found (install fonts-dejavu-core)\n", pattern);
        std::exit(1);
    }
    return file;
}

FT_Library library = nullptr;
// Both arrays are indexed by Family. The FreeType faces are kept separately because the cairo face
// does not own the one it wraps.
std::array<cairo_font_face_t*, 4> faces{};
std::array<FT_Face, 4> ftFaces{};

}  // namespace

// The order matters: cairo's faces and cache go before the FreeType faces they use, and those
// before their library. Contexts that use these fonts must be gone by then.
void Fonts::shutdown() {
    for (size_t i = 0; i < faces.size(); ++i) {
        if (faces[i]) cairo_font_face_destroy(faces[i]);
        faces[i] = nullptr;
    }
    // Cairo keeps a cache of scaled fonts that still point at the FreeType faces.
    cairo_debug_reset_static_data();
    for (FT_Face& f : ftFaces) {
        if (f) FT_Done_Face(f);
        f = nullptr;
    }
    if (library) FT_Done_FreeType(library);
    library = nullptr;
    FcFini();
}

cairo_font_face_t* Fonts::face(Family family) {
    // Same order as the Family enumerators, whose values index this table.
    static const std::array<const char*, 4> patterns{
        "DejaVu Sans:style=Book", "DejaVu Sans:style=Bold", "DejaVu Serif:style=Book",
        "DejaVu Serif:style=Bold"};
    size_t i = static_cast<size_t>(family);
    if (faces[i]) return faces[i];
    if (!library && FT_Init_FreeType(&library) != 0) std::exit(1);
    FT_Face ft = nullptr;
    std::string file = findFontFile(patterns[i]);
    if (FT_New_Face(library, file.c_str(), 0, &ft) != 0) {
        std::fprintf(stderr, "artgen: cannot open %s\n", file.c_str());
        std::exit(1);
    }
    ftFaces[i] = ft;
    faces[i] = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    return faces[i];
}

void Fonts::use(cairo_t* cr, Family family, double size) {
    cairo_set_font_face(cr, face(family));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    // Without metric hinting, advances are not rounded to whole pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void Fonts::centredPath(cairo_t* cr, const std::string& text, double cx, double baseline) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // The bearing is the gap from the origin to the ink. With a bearing of 1, a width of 10 and cx
    // = 50, the text starts at 44 and its ink spans 45 to 55.
    cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, baseline);
    cairo_text_path(cr, text.c_str());
}

void Fonts::boxCentredPath(cairo_t* cr, const std::string& text, double cx, double cy) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    // y_bearing is negative for ink above the baseline: with -8, a height of 8 and cy = 0, the
    // baseline lands at 4 and the ink spans -4 to 4.
    cairo_move_to(cr, cx - ext.x_bearing - ext.width / 2, cy - ext.y_bearing - ext.height / 2);
    cairo_text_path(cr, text.c_str());
}
