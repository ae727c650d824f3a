/*
 * Builds a pile marker from its image, with a hidden hint glow centred on it as a child.
 */
#include "sprites/BlankCard.h"

#include "sprites/Highlight.h"

engine::RefPtr<BlankCard> BlankCard::create(bool field, int x, int y) {
    engine::RefPtr<BlankCard> marker(new BlankCard());
    if (!marker->init(field, x, y)) return nullptr;
    return marker;
}

bool BlankCard::init(bool field_, int x_, int y_) {
    if (!initWithFile(kImage)) return false;
    // Read after the image is loaded, since the glow's centre is worked out from the sprite's
    // size.
    const engine::Size size = getContentSize();
    highlight = Highlight::attach(this, engine::Vec2{size.width / 2, size.height / 2});
    setScale(kScale);
    field = field_;
    x = x_;
    y = y_;
    return true;
}

void BlankCard::runActionHint() {
    Highlight::flash(highlight);
}
