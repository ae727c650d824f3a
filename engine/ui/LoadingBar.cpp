/*
 * Shows progress by drawing a leading share of the widget's box, as a slice of an image or as a
 * plain tinted rectangle. Loading an image also resizes the box through adaptContentSize, whereas
 * changing the percentage only stores a number that the next draw turns into a width.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

RefPtr<LoadingBar> LoadingBar::create() {
    RefPtr<LoadingBar> bar(new LoadingBar());
    return bar->init() ? bar : nullptr;
}

RefPtr<LoadingBar> LoadingBar::create(const std::string& file, float percent) {
    RefPtr<LoadingBar> bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(file);
    bar->setPercent(percent);
    return bar;
}

void LoadingBar::loadTexture(const std::string& file) {
    file_ = file;
    texture_ = loadImage(file);
    adaptContentSize(texture_ ? texture_->getContentSize() : Size());
}

void LoadingBar::setPercent(float percent) {
    // The finite test comes first because clamp would let NaN through. Infinity also ends at 0,
    // not at 100.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.f, 100.f) : 0.f;
}

void LoadingBar::draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) {
    const Size& size = getContentSize();
    float share = percent_ / 100.f;
    float width = size.width * share;
    if (width <= 0 || size.height <= 0) return;
    float x = direction_ == Direction::LEFT ? 0 : size.width - width;
    AffineTransform at = AffineTransform{1, 0, 0, 1, x, 0}.then(toWorld);
    if (!texture_) {
        const Color3B& tint = getColor();
        Color4B c(static_cast<uint8_t>(fill_.r * tint.r / 255),
                  static_cast<uint8_t>(fill_.g * tint.g / 255),
                  static_cast<uint8_t>(fill_.b * tint.b / 255), fill_.a);
        canvas.fillRect(Rect(0, 0, width, size.height), at, c, opacity);
        return;
    }
    Size image = texture_->getContentSize();
    // The image is cut by the same share as the box, so it is uncovered rather than squeezed. At
    // 25 percent a 200 wide image gives a 50 wide slice, starting at 0 for LEFT and at 150 for
    // RIGHT.
    float cut = image.width * share;
    float sourceX = direction_ == Direction::LEFT ? 0 : image.width - cut;
    canvas.drawTexture(texture_, Rect(sourceX, 0, cut, image.height), Size(width, size.height), at,
                       opacity, getColor());
}

}  // namespace engine::ui
