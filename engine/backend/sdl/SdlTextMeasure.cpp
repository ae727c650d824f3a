/*
 * Measures a text by laying it out with the real font in pixels, two to a point, and dividing the
 * result back into points. The measure is installed as a plain function, so the fonts it needs sit
 * in one static library created on first use.
 */
#include "engine/backend/sdl/SdlTextMeasure.h"

#include <cmath>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TextLayout.h"

namespace engine {

namespace {
constexpr float kPixelsPerPoint = 2;
}  // namespace

FontLibrary& SdlTextMeasure::fonts() {
    // Lives to the end of the process, like the measure installed with it.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

void SdlTextMeasure::install() {
    TextMeasure::install(&SdlTextMeasure::measure);
}

bool SdlTextMeasure::hasFont() {
    return fonts().font(false, 24) != nullptr;
}

Size SdlTextMeasure::measure(const std::string& utf8, const TextStyle& style) {
    const int pixelSize = static_cast<int>(std::lround(style.fontSize * kPixelsPerPoint));
    if (pixelSize < 1) return {0, 0};
    // A positive width stays at least 1: 0.2 points would round to 0 pixels, the value passed for
    // a text without a width.
    const int wrap = style.width > 0
                         ? std::max(1, static_cast<int>(std::lround(style.width * kPixelsPerPoint)))
                         : 0;
    _TTF_Font* font = fonts().font(style.bold, pixelSize);
    if (!font) return TextMeasure::estimate(utf8, style);
    TextLayout layout(font, utf8, wrap);
    return {static_cast<float>(layout.width()) / kPixelsPerPoint,
            static_cast<float>(layout.height()) / kPixelsPerPoint};
}

}  // namespace engine
