/*
 * Draws a button in one of three looks and loads the pictures for them. init() builds the title
 * text, which the title accessors use without a check, so a Button is obtained through create(),
 * which returns null when init() fails. draw() settles the transform, picture and tint from the
 * current state, then paints the picture and the title over it.
 */
#include "engine/ui/Button.h"

namespace engine::ui {
namespace {

// About 60 % brightness: a button without a disabled image still looks off.
Color3B dimmed(Color3B c) {
    // Multiplying comes first because this is integer arithmetic: 255 * 3 / 5 = 153, whereas 3 / 5
    // alone would be 0.
    return {static_cast<uint8_t>(c.r * 3 / 5), static_cast<uint8_t>(c.g * 3 / 5),
            static_cast<uint8_t>(c.b * 3 / 5)};
}

}  // namespace

RefPtr<Button> Button::create() {
    RefPtr<Button> button(new Button());
    return button->init() ? button : nullptr;
}

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed,
                              const std::string& disabled) {
    RefPtr<Button> button = create();
    if (button) button->loadTextures(normal, pressed, disabled);
    return button;
}

Button::Button() = default;

bool Button::init() {
    if (!Widget::init()) return false;
    title_ = Text::create();
    if (!title_) return false;
    setTouchEnabled(true);
    return true;
}

void Button::load(Image& image, const std::string& file) {
    image.file = file;
    image.texture = loadImage(file);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& file) {
    load(normal_, file);
    adaptContentSize(normal_.texture ? normal_.texture->getContentSize() : Size());
}

void Button::loadTexturePressed(const std::string& file) {
    load(pressed_, file);
}
void Button::loadTextureDisabled(const std::string& file) {
    load(disabled_, file);
}

Color3B Button::getTitleColor() const {
    const Color4B& c = title_->getTextColor();
    return {c.r, c.g, c.b};
}

void Button::draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) {
    const Size& size = getContentSize();
    AffineTransform t = toWorld;
    if (isHighlighted() && pressedAction_) {
        float z = 1 + zoomScale_;
        float cx = size.width / 2, cy = size.height / 2;
        // Scales about the centre: at width 100 and zoom scale 0.1, z is 1.1 and the shift is 50 *
        // (1 - 1.1) = -5, so the edges land at -5 and 105.
        t = AffineTransform{z, 0, 0, z, cx * (1 - z), cy * (1 - z)}.then(toWorld);
    }
    Texture* image = normal_.texture;
    Color3B tint = getColor();
    if (!isEnabled()) {
        if (disabled_.texture)
            image = disabled_.texture;
        else
            tint = dimmed(tint);
    } else if (isHighlighted() && pressed_.texture) {
        image = pressed_.texture;
    }
    drawImage(canvas, image, size, t, opacity, tint);

    if (title_->getString().empty()) return;
    const Size& label = title_->getContentSize();
    // A 60 by 20 title on a 100 by 40 button moves by (20, 10). Going through t makes it zoom with
    // the picture.
    AffineTransform centre{
        1, 0, 0, 1, (size.width - label.width) / 2, (size.height - label.height) / 2};
    title_->draw(canvas, centre.then(t), opacity);
}

}  // namespace engine::ui
