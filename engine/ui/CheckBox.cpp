/*
 * Draws a two-state box from up to five pictures and flips its state on a tap. The load functions
 * fill the Image members, and draw() chooses among them on every call, so a state change needs no
 * further update. releaseUpEvent() is the one place here that calls the listener.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

RefPtr<CheckBox> CheckBox::create() {
    RefPtr<CheckBox> box(new CheckBox());
    return box->init() ? box : nullptr;
}

RefPtr<CheckBox> CheckBox::create(const std::string& background, const std::string& cross) {
    RefPtr<CheckBox> box = create();
    if (!box) return nullptr;
    box->loadTextureBackGround(background);
    box->loadTextureFrontCross(cross);
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::load(Image& image, const std::string& file) {
    image.file = file;
    image.texture = loadImage(file);
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    loadTextureBackGround(background);
    loadTextureBackGroundSelected(backgroundSelected);
    loadTextureFrontCross(cross);
    loadTextureBackGroundDisabled(backgroundDisabled);
    loadTextureFrontCrossDisabled(crossDisabled);
}

void CheckBox::loadTextureBackGround(const std::string& file) {
    load(background_, file);
    adaptContentSize(background_.texture ? background_.texture->getContentSize() : Size());
}

void CheckBox::loadTextureBackGroundSelected(const std::string& file) {
    load(backgroundSelected_, file);
}
void CheckBox::loadTextureFrontCross(const std::string& file) {
    load(cross_, file);
}
void CheckBox::loadTextureBackGroundDisabled(const std::string& file) {
    load(backgroundDisabled_, file);
}
void CheckBox::loadTextureFrontCrossDisabled(const std::string& file) {
    load(crossDisabled_, file);
}

void CheckBox::releaseUpEvent() {
    // The state changes before the call, so isSelected() already agrees with the event inside the
    // handler.
    selected_ = !selected_;
    if (!callback_) return;
    Callback callback = callback_;  // the handler may replace it
    callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) {
    const Size& size = getContentSize();
    Texture* background = background_.texture;
    Texture* cross = cross_.texture;
    if (!isEnabled()) {
        if (backgroundDisabled_.texture) background = backgroundDisabled_.texture;
        cross = crossDisabled_.texture;  // none given: a disabled box shows no mark
    } else if (isHighlighted() && backgroundSelected_.texture) {
        // Despite its name, this picture depends on the press, not on selected_.
        background = backgroundSelected_.texture;
    }
    drawImage(canvas, background, size, toWorld, opacity, getColor());
    if (selected_) drawCross(canvas, cross, toWorld, opacity);
}

void CheckBox::drawCross(Canvas& canvas, Texture* cross, const AffineTransform& toWorld,
                         float opacity) {
    if (!cross) return;
    const Size& size = getContentSize();
    float sx = 1, sy = 1;
    // The scale is measured on the normal background even when another one is drawn, so it does
    // not jump between states. Without a background, or with a zero side, the factor stays 1,
    // which also avoids dividing by zero.
    if (Texture* background = background_.texture) {
        Size natural = background->getContentSize();
        if (natural.width > 0) sx = size.width / natural.width;
        if (natural.height > 0) sy = size.height / natural.height;
    }
    Size own = cross->getContentSize();
    Size drawn(own.width * sx, own.height * sy);
    // Example: a 40 by 40 background in an 80 by 80 box gives a factor of 2, so a 50 by 50 cross
    // is drawn at 100 by 100 and shifted by (80 - 100) / 2 = -10, reaching 10 past each edge.
    AffineTransform centre{
        1, 0, 0, 1, (size.width - drawn.width) / 2, (size.height - drawn.height) / 2};
    drawImage(canvas, cross, drawn, centre.then(toWorld), opacity, getColor());
}

}  // namespace engine::ui
