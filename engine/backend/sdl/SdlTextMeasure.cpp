#include "engine/backend/sdl/SdlTextMeasure.h"

#include <cmath>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/TextLayout.h"

namespace engine {

namespace {
constexpr float kPixelsPerPoint = 2;

FontLibrary& fonts() {
    // Lives to the end of the process, like the measure installed with it.
    static FontLibrary* library = new FontLibrary();
    return *library;
}
}  // namespace

bool SdlTextMeasure::install() {
    // Without the font the rough estimate stays: layouts still work, text just is not drawn.
    if (!fonts().font(false, 24)) return false;
    TextMeasure::install(&SdlTextMeasure::measure);
    return true;
}

Size SdlTextMeasure::measure(const std::string& utf8, const TextStyle& style) {
    const int pixelSize = static_cast<int>(std::lround(style.fontSize * kPixelsPerPoint));
    if (pixelSize < 1) return {0, 0};
    const int wrap = style.width > 0
                         ? std::max(1, static_cast<int>(std::lround(style.width * kPixelsPerPoint)))
                         : 0;
    TextLayout layout(fonts().font(style.bold, pixelSize), utf8, wrap);
    return {static_cast<float>(layout.width()) / kPixelsPerPoint,
            static_cast<float>(layout.height()) / kPixelsPerPoint};
}

}  // namespace engine
