/*
 * Fills the widget's area with one colour, multiplied by the widget's tint. The tint leaves alpha
 * alone, and opacity goes to the canvas separately. A fully transparent fill draws nothing, yet
 * the touch setting made in init() stays.
 */
#include "engine/ui/ColorRect.h"

namespace engine::ui {

RefPtr<ColorRect> ColorRect::create() {
    RefPtr<ColorRect> rect(new ColorRect());
    return rect->init() ? rect : nullptr;
}

RefPtr<ColorRect> ColorRect::create(const Color4B& color, const Size& size) {
    RefPtr<ColorRect> rect = create();
    if (!rect) return nullptr;
    rect->setFillColor(color);
    rect->setContentSize(size);
    return rect;
}

bool ColorRect::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ColorRect::draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) {
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0 || fill_.a == 0) return;
    const Color3B& tint = getColor();
    // Per channel, fill 200 with tint 128 gives 200 * 128 / 255 = 100; tint 255 changes nothing.
    Color4B c(static_cast<uint8_t>(fill_.r * tint.r / 255),
              static_cast<uint8_t>(fill_.g * tint.g / 255),
              static_cast<uint8_t>(fill_.b * tint.b / 255), fill_.a);
    canvas.fillRect(Rect(0, 0, size.width, size.height), toWorld, c, opacity);
}

}  // namespace engine::ui
