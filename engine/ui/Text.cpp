/*
 * Keeps a label's text, its line layout and the node's size in step. Setters that can change line
 * breaks or measurements end in relayout, which rebuilds the layout and takes the content size
 * from it. Drawing then only places the finished lines.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

RefPtr<Text> Text::create() {
    RefPtr<Text> text(new Text());
    if (!text->init()) return nullptr;
    text->relayout();
    return text;
}

RefPtr<Text> Text::create(const std::string& string, const std::string& fontName, float fontSize) {
    RefPtr<Text> text = create();
    if (!text) return nullptr;
    // Name and size are stored directly so that the text is laid out once, by setString, instead
    // of once per setting.
    text->fontName_ = fontName;
    text->style_.fontSize = fontSize;
    text->setString(string);
    return text;
}

void Text::setString(const std::string& text) {
    text_ = text;
    relayout();
}

void Text::setFontSize(float size) {
    style_.fontSize = size;
    relayout();
}

void Text::setBold(bool bold) {
    style_.bold = bold;
    relayout();
}

void Text::setTextAreaSize(const Size& size) {
    setTextAreaWidth(size.width);
}

void Text::setTextAreaWidth(float width) {
    style_.width = width > 0 ? width : 0;
    relayout();
}

void Text::setTextHorizontalAlignment(TextAlign align) {
    // Alignment moves lines only when they are drawn and changes neither breaks nor size, so no
    // new layout is needed.
    style_.align = align;
}

void Text::relayout() {
    layout_ = TextLayout(text_, style_);
    Node::setContentSize(layout_.size());
}

void Text::draw(Canvas& canvas, const AffineTransform& toWorld, float opacity) {
    const Color3B& tint = getColor();
    Color3B color{static_cast<uint8_t>(textColor_.r * tint.r / 255),
                  static_cast<uint8_t>(textColor_.g * tint.g / 255),
                  static_cast<uint8_t>(textColor_.b * tint.b / 255)};
    float alpha = opacity * textColor_.a / 255.f;
    TextStyle line = style_;
    // The lines are already broken and are positioned here, so each is drawn unwrapped and left
    // aligned. Otherwise wrapping and alignment would be applied twice.
    line.width = 0;
    line.align = TextAlign::Left;
    const auto& lines = layout_.lines();
    float width = getContentSize().width;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].text.empty()) continue;
        float x = 0;
        if (style_.align == TextAlign::Center) x = (width - lines[i].width) / 2;
        if (style_.align == TextAlign::Right) x = width - lines[i].width;
        // Positions count up from the bottom of the block: with three lines of height 20, the
        // first sits at 40 and the last at 0.
        float y = layout_.lineHeight() * static_cast<float>(lines.size() - 1 - i);
        AffineTransform at{1, 0, 0, 1, x, y};
        canvas.drawText(lines[i].text, line, at.then(toWorld), color, alpha);
    }
}

}  // namespace engine::ui
